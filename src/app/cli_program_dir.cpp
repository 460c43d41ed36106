#include "app/cli_program_dir.h"

#include <cerrno>
#include <cstring>

#include "app/cli_language.h"
#include "app/terminal_view.h"

namespace {

// The system's reasons a directory cannot be made or used; the C library
// gives them in English only unless its own translations are installed.
std::string ReasonInJapanese(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
      return "アクセスが許可されていません";
    case ENOENT:
      return "そのようなファイルやディレクトリはありません";
    case ENOTDIR:
      return "ディレクトリではありません";
    case EROFS:
      return "読み込み専用のファイルシステムです";
    case ENOSPC:
    case EDQUOT:
      return "空き領域がありません";
    case ENAMETOOLONG:
      return "名前が長すぎます";
    case ELOOP:
      return "シンボリックリンクの階層が多すぎます";
    default:
      return std::strerror(errorNumber);
  }
}

}  // namespace

std::string ProgramDirMessage(const platform::ProgramDirError& error) {
  using Source = platform::ProgramDirError::Source;
  if (!CliSpeaksJapanese()) return TerminalText(platform::ProgramDirErrorText(error));
  const char* what = "";
  switch (error.source) {
    case Source::kNone:
      return "プログラムディレクトリが見つかりません: --home、DAVERIV_HOME、書き込める"
             "プログラムのディレクトリ、XDG_DATA_HOME、HOME のどれもありません";
    case Source::kHomeOption:
      what = "--home のディレクトリ";
      break;
    case Source::kEnvHome:
      what = "DAVERIV_HOME のディレクトリ";
      break;
    case Source::kExecutableDir:
      what = "プログラムのディレクトリ";
      break;
    case Source::kDataDir:
      what = "データディレクトリ";
      break;
  }
  return std::string(what) + "「" + TerminalText(error.path) +
         "」をプログラムディレクトリに使えません: " + ReasonInJapanese(error.errorNumber);
}

std::string CliProgramDir(const std::string& homeOption, std::FILE* err) {
  platform::ProgramDirError error;
  std::string dir =
      platform::ResolveProgramDir(platform::ProgramDirInputsFromProcess(homeOption), error);
  if (dir.empty()) std::fprintf(err, "daveriv-cli: %s\n", ProgramDirMessage(error).c_str());
  return dir;
}
