/*
 * Turns the command-line arguments into CliOptions and supplies what the entry point prints or
 * returns: usage in the locale's language, the version line, URL text from command-line URLs and
 * the exit status for a crawl result. GlobalOptionsAfterTool runs first, so that leading --home or
 * --profile pairs do not hide a tool name from the tool check. ParseCliOptions stops at the first
 * bad argument, leaving options partly filled and the reason in error.
 */
#include "app/cli_options.h"

#include "app/cli_language.h"
#include "daveriv_version.h"
#include "engine/crawl_view.h"

namespace {

const char kUsageEnglish[] =
    "Usage: daveriv-cli [--home DIR] [--profile NAME] [--set KEY=VALUE ...] [--one-page]\n"
    "                   [--resume LIST] [--save-list LIST] [URL ...]\n"
    "       daveriv-cli settings [--home DIR] [--profile NAME]\n"
    "       daveriv-cli index|repair-log|links|strip-ads ...\n"
    "       daveriv-cli --version | --help\n"
    "\n"
    "Mirrors websites to disk with the settings of the selected profile, as the\n"
    "window's Start command does, without asking anything.\n"
    "\n"
    "  --home DIR        program directory with the settings files and logs\n"
    "                    (default: $DAVERIV_HOME, else the executable's directory\n"
    "                    when writable and not under /usr, else\n"
    "                    ~/.local/share/daveriv/)\n"
    "  --profile NAME    use the profile with this title or file name instead of\n"
    "                    the selected one\n"
    "  --set KEY=VALUE   change one profile setting for this run only (repeatable;\n"
    "                    nothing is written back). \"daveriv-cli settings\" lists\n"
    "                    the keys; list values take one element per line\n"
    "  --one-page        fetch the start pages and what they link to, nothing deeper\n"
    "  --resume LIST     open a URL list file and resume its queue\n"
    "  --save-list LIST  when stopped by SIGINT or SIGTERM, save the remaining\n"
    "                    queue to LIST (open it later with --resume)\n"
    "  --version         print the version and exit\n"
    "  URL ...           start URLs, replacing the profile's URL text for this run\n"
    "\n"
    "Exit status: 0 finished, 1 nothing fetched, 2 stopped, 64 usage error,\n"
    "65 start refused (no URL, or the save directory cannot be created).\n"
    "\n"
    "settings prints every key of the profile with its value and meaning.\n"
    "Tools on saved files: daveriv-cli TOOL ARGS (TOOL --help describes each)\n"
    "  index DIR [--prune] [PATTERN ...]     write an index page of matching files\n"
    "  repair-log FILE                       drop dead and repeated history-log lines\n"
    "  links FILE                            list the links of a saved file\n"
    "  strip-ads DIR [PATTERN]               apply the advertising-removal rules\n"
    "--home and --profile may stand before or after a tool's name.\n"
    "See man daveriv-cli for more.\n";

const char kUsageJapanese[] =
    "使い方: daveriv-cli [--home DIR] [--profile 名前] [--set キー=値 ...] [--one-page]\n"
    "                    [--resume リスト] [--save-list リスト] [URL ...]\n"
    "        daveriv-cli settings [--home DIR] [--profile 名前]\n"
    "        daveriv-cli index|repair-log|links|strip-ads ...\n"
    "        daveriv-cli --version | --help\n"
    "\n"
    "選択中のプロファイルの設定で Web サイトをディスクに保存します。ウィンドウの\n"
    "「開始」と同じ動作を、何も問い合わせずに行います。\n"
    "\n"
    "  --home DIR          設定ファイルとログのあるプログラムディレクトリ\n"
    "                      (既定: $DAVERIV_HOME、なければ書き込める場合は実行ファイルの\n"
    "                      ディレクトリ (/usr の下を除く)、それ以外は\n"
    "                      ~/.local/share/daveriv/)\n"
    "  --profile 名前      選択中のものの代わりに、このタイトルまたはファイル名の\n"
    "                      プロファイルを使う\n"
    "  --set キー=値       プロファイルの設定をこの実行だけ変える (繰り返し可、\n"
    "                      ファイルには書き戻さない)。キーの一覧は\n"
    "                      「daveriv-cli settings」。リストの値は 1 行に 1 要素\n"
    "  --one-page          開始ページとそのリンク先だけを取得する\n"
    "  --resume リスト     URL リストファイルを開き、その続きから取得する\n"
    "  --save-list リスト  SIGINT か SIGTERM で中止したとき、残りの URL を\n"
    "                      リストに保存する (後で --resume で開く)\n"
    "  --version           バージョンを表示して終わる\n"
    "  URL ...             開始 URL (この実行ではプロファイルの URL の代わりに使う)\n"
    "\n"
    "終了ステータス: 0 完了、1 何も取得しなかった、2 中止、64 使い方の誤り、\n"
    "65 開始できない (URL がない、保存ディレクトリを作れない)。\n"
    "\n"
    "settings はプロファイルのすべてのキーを値と意味とともに表示します。\n"
    "保存したファイルに使うツール: daveriv-cli ツール 引数 (ツール --help で説明)\n"
    "  index DIR [--prune] [パターン ...]   一致するファイルの索引ページを作る\n"
    "  repair-log ファイル                  履歴ログからリンク切れと重複の行を除く\n"
    "  links ファイル                       保存したファイルのリンクを一覧する\n"
    "  strip-ads DIR [パターン]             広告除去の規則を当てる\n"
    "--home と --profile はツール名の前にも後にも置けます。\n"
    "詳しくは man daveriv-cli を参照してください。\n";

// These are the only options GlobalOptionsAfterTool skips; each takes the next argument as its
// value.
bool IsGlobalOptionWithValue(const std::string& arg) {
  return arg == "--home" || arg == "--profile";
}

}  // namespace

const char* CliUsage() { return Say(kUsageEnglish, kUsageJapanese); }

std::string VersionText() { return std::string("daveriv-cli ") + DAVERIV_VERSION + "\n"; }

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options,
                     std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the value by advancing i past it. A trailing "--home" with
    // nothing after it sets error and returns false.
    auto value = [&](std::string& target) {
      if (i + 1 >= args.size()) {
        error = arg + Say(" needs a value", " には値が必要です");
        return false;
      }
      target = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--home") {
      // A repeated option keeps its last value, while --set accumulates.
      if (!value(options.home)) return false;
    } else if (arg == "--profile") {
      if (!value(options.profile)) return false;
    } else if (arg == "--set") {
      std::string assignment;
      if (!value(assignment)) return false;
      const size_t equals = assignment.find('=');
      // A missing '=' or an empty key is refused; an empty value, as in "depth=", is kept.
      if (equals == std::string::npos || equals == 0) {
        error = Say("--set needs KEY=VALUE, not ", "--set にはキー=値を指定してください: ") +
                assignment;
        return false;
      }
      // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c".
      options.sets.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
    } else if (arg == "--resume") {
      if (!value(options.resumeList)) return false;
    } else if (arg == "--save-list") {
      if (!value(options.saveList)) return false;
    } else if (arg == "--one-page") {
      options.onePage = true;
    } else if (arg == "--") {
      // After "--" every argument is a URL, even one that starts with '-'.
      options.urls.insert(options.urls.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = Say("unknown option ", "不明なオプション ") + arg;
      return false;
    } else {
      options.urls.push_back(arg);
    }
  }
  return true;
}

std::vector<std::string> GlobalOptionsAfterTool(const std::vector<std::string>& args,
                                                bool (*isTool)(const std::string&)) {
  size_t i = 0;
  while (i + 1 < args.size() && IsGlobalOptionWithValue(args[i])) i += 2;
  // For {"--home", "/d", "index", "x"}, i is 2 and "index" is a tool, so the result is {"index",
  // "--home", "/d", "x"}. With no leading pair (i == 0), no argument after the pairs, or no tool
  // there, args come back unchanged.
  if (i == 0 || i >= args.size() || !isTool(args[i])) return args;
  std::vector<std::string> moved = {args[i]};
  moved.insert(moved.end(), args.begin(), args.begin() + static_cast<long>(i));
  moved.insert(moved.end(), args.begin() + static_cast<long>(i) + 1, args.end());
  return moved;
}

std::string JoinUrls(const std::vector<std::string>& urls) {
  std::string text;
  for (size_t i = 0; i < urls.size(); ++i) {
    // Puts CRLF between URLs and none after the last; one URL gives the URL alone, and none gives
    // an empty text.
    if (i > 0) text += "\r\n";
    text += urls[i];
  }
  return text;
}

// Every state other than finished or stopped, including unknown values, maps to nothing fetched.
int ExitStatusForResult(int uiState) {
  switch (uiState) {
    case UI_FINISHED:
      return kExitFinished;
    case UI_STOPPED:
      return kExitStopped;
    default:
      return kExitNothingFetched;
  }
}
