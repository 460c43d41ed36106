// The words for a program directory that cannot be used, in English and in
// Japanese.
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/charset.h"
#include "platform/program_dir.h"

namespace platform {
namespace {

// Every message leaves this file in code page 932, while its literals and the C library's reason
// are taken as UTF-8, so each such piece passes through here before it is joined to the rest.
std::string ToCp932(const std::string& utf8) {
  return ConvertEncodingLenient(utf8, Encoding::Utf8, Encoding::Cp932);
}

// Only the listed errno values get a Japanese wording, and some share one (EACCES with EPERM,
// ENOSPC with EDQUOT). Any other value gives null, and the caller then uses strerror's text.
const char* ReasonInJapanese(int errorNumber) {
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
      return nullptr;
  }
}

}  // namespace

std::string ProgramDirErrorText(const ProgramDirError& error) {
  using Source = ProgramDirError::Source;
  const char* what = "";
  switch (error.source) {
    // ResolveProgramDir reports kNone only when no choice could even be tried, so there is no path
    // or errno worth naming.
    case Source::kNone:
      return "Cannot find a program directory: neither --home, DAVERIV_HOME, a writable program "
             "directory, XDG_DATA_HOME nor HOME is available";
    case Source::kHomeOption:
      what = "--home";
      break;
    case Source::kEnvHome:
      what = "DAVERIV_HOME";
      break;
    case Source::kExecutableDir:
      what = "the program's directory";
      break;
    case Source::kDataDir:
      what = "the data directory";
      break;
  }
  // error.path is already in its internal code page 932 form (SetError stores it that way), so
  // only the strerror text is converted. For kHomeOption, "/x" and EACCES the result reads: Cannot
  // use --home "/x" as the program directory: followed by the system's words for EACCES.
  return std::string("Cannot use ") + what + " \"" + error.path +
         "\" as the program directory: " + ToCp932(std::strerror(error.errorNumber));
}

std::string ProgramDirErrorTextJapanese(const ProgramDirError& error) {
  using Source = ProgramDirError::Source;
  const char* what = "";
  switch (error.source) {
    case Source::kNone:
      return ToCp932(
          "プログラムディレクトリが見つかりません: --home、DAVERIV_HOME、書き込める"
          "プログラムのディレクトリ、XDG_DATA_HOME、HOME のどれもありません");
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
  const char* reason = ReasonInJapanese(error.errorNumber);
  // The path sits unconverted between two converted pieces, because converting it again as UTF-8
  // would garble it.
  return ToCp932(std::string(what) + "「") + error.path +
         ToCp932(std::string("」をプログラムディレクトリに使えません: ") +
                 (reason ? reason : std::strerror(error.errorNumber)));
}

}  // namespace platform
