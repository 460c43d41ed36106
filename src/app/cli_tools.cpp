/*
 * Runs the command-line tools on saved files. RunCliTool finds the subcommand by name in a table,
 * answers --help or -h from its usage text before any other argument check, and otherwise hands
 * the whole argument list, name included, to that tool's run function. Each tool splits its
 * arguments with SplitArgs, converts native names to the internal form, calls the tool library and
 * maps each result to a message and an exit status. Long tools get NoStopSignal as their check
 * between steps, so a pending SIGINT or SIGTERM ends them.
 */
#include "app/cli_tools.h"

#include <algorithm>
#include <csignal>
#include <string_view>
#include <utility>

#include "app/cli_language.h"
#include "app/cli_options.h"
#include "app/cli_profile.h"
#include "app/cli_program_dir.h"
#include "app/cli_settings_command.h"
#include "engine/crawl_job.h"
#include "platform/fs.h"
#include "settings/profiles.h"
#include "tools/link_list.h"
#include "tools/local_ad_removal.h"
#include "tools/log_repair.h"
#include "tools/reference_html.h"

namespace {

const char kIndexUsage[] =
    "Usage: daveriv-cli index DIR [--prune] [PATTERN ...]\n"
    "\n"
    "Writes Log.html in DIR (Log1.html, Log2.html ... when that name is taken):\n"
    "a page linking to every file below DIR whose name matches a PATTERN, oldest\n"
    "first, in the history log's line format. Patterns are shell wildcards tried\n"
    "in the order given; without any, the usual names of entry pages are used:\n"
    "index.*htm* *frame*htm* *top*htm* *main*htm* *title*htm* *home*htm*\n"
    "menu.*htm* *index*htm*\n"
    "\n"
    "  --prune   in each directory take only the first file found (by pattern\n"
    "            order) and do not search the directories below it\n"
    "\n"
    "Prints the path of the file written.\n";

const char kIndexUsageJapanese[] =
    "使い方: daveriv-cli index DIR [--prune] [パターン ...]\n"
    "\n"
    "DIR に Log.html (その名前が使われていれば Log1.html、Log2.html ...) を書きます。\n"
    "DIR 以下で名前がパターンに一致するすべてのファイルへのリンクを、古い順に\n"
    "履歴ログの行の形式で並べたページです。パターンはシェルのワイルドカードで、\n"
    "指定した順に試します。指定がなければ入口のページによくある名前を使います:\n"
    "index.*htm* *frame*htm* *top*htm* *main*htm* *title*htm* *home*htm*\n"
    "menu.*htm* *index*htm*\n"
    "\n"
    "  --prune   各ディレクトリでは最初に見つかったファイル (パターンの順) だけを\n"
    "            使い、その下のディレクトリは探さない\n"
    "\n"
    "書いたファイルのパスを表示します。\n";

const char kRepairUsage[] =
    "Usage: daveriv-cli repair-log FILE\n"
    "\n"
    "Removes from the history log FILE every line whose linked file no longer\n"
    "exists and every line whose link is repeated further down (the last line\n"
    "for a file stays). The file is replaced only after the whole log was read\n"
    "and checked.\n";

const char kRepairUsageJapanese[] =
    "使い方: daveriv-cli repair-log ファイル\n"
    "\n"
    "履歴ログ「ファイル」から、リンク先のファイルがもうない行と、同じリンクが\n"
    "後にもある行を除きます (ファイルごとに最後の行が残ります)。ログ全体を読んで\n"
    "確かめてから、ファイルを置き換えます。\n";

const char kLinksUsage[] =
    "Usage: daveriv-cli links FILE\n"
    "\n"
    "Prints the links the crawler would find in the saved page, style sheet or\n"
    "script FILE, one per line, resolved against the file's own location. The\n"
    "file is not changed.\n";

const char kLinksUsageJapanese[] =
    "使い方: daveriv-cli links ファイル\n"
    "\n"
    "保存したページ、スタイルシートまたはスクリプトの「ファイル」から取得時に\n"
    "見つかるリンクを、ファイル自身の場所を基準に解決して 1 行に 1 つ表示します。\n"
    "ファイルは変更しません。\n";

const char kStripUsage[] =
    "Usage: daveriv-cli strip-ads [--home DIR] [--profile NAME] DIRECTORY [PATTERN]\n"
    "\n"
    "Applies the advertising-removal rules of the selected profile to the saved\n"
    "files below DIRECTORY whose names match PATTERN (default \"*.*htm*\"). A rule\n"
    "for a server changes only files in directories whose path contains the\n"
    "rule's server text. Rules apply one after another, each over the whole tree.\n"
    "\n"
    "  --home DIR       program directory with the settings files (as for a crawl)\n"
    "  --profile NAME   use this profile's rules instead of the selected one's\n";

const char kStripUsageJapanese[] =
    "使い方: daveriv-cli strip-ads [--home DIR] [--profile 名前] ディレクトリ [パターン]\n"
    "\n"
    "選択中のプロファイルの広告除去の規則を、「ディレクトリ」以下で名前が\n"
    "パターン (既定 \"*.*htm*\") に一致する保存ファイルに当てます。サーバを指定した\n"
    "規則は、パスにそのサーバの文字列を含むディレクトリのファイルだけを変えます。\n"
    "規則は 1 つずつ順に、それぞれツリー全体に当てます。\n"
    "\n"
    "  --home DIR       設定ファイルのあるプログラムディレクトリ (取得と同じ)\n"
    "  --profile 名前   選択中のものの代わりにこのプロファイルの規則を使う\n";

// --home and --profile are global options: accepted by every tool, so they
// may stand before or after a tool's name. Tools that read no settings
// ignore them.
const std::vector<std::string> kGlobalOptions = {"--home", "--profile"};

// A tool's usage text in both languages; Text() picks the command line's.
struct ToolUsage {
  // Both pointers refer to static arrays, so a ToolUsage can be copied into the table freely.
  const char* english;
  const char* japanese;
  const char* Text() const { return Say(english, japanese); }
};

constexpr ToolUsage kIndex = {kIndexUsage, kIndexUsageJapanese};
constexpr ToolUsage kRepair = {kRepairUsage, kRepairUsageJapanese};
constexpr ToolUsage kLinks = {kLinksUsage, kLinksUsageJapanese};
constexpr ToolUsage kStrip = {kStripUsage, kStripUsageJapanese};

// One table row: the name matched exactly against args[0], the usage printed for --help, and the
// function that receives the whole argument list, including the name.
struct Subcommand {
  const char* name;
  ToolUsage usage;
  int (*run)(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
};

// These use the file-system layer's name conversions: operands become internal paths, and paths
// and URLs are printed in native form.
std::string Internal(const std::string& native) { return platform::fs::FromNativeName(native); }
std::string Native(const std::string& internal) { return platform::fs::ToNativePath(internal); }

// Stops a tool when SIGINT or SIGTERM is waiting. main blocks both before a
// tool runs, so they stay pending until taken here.
bool NoStopSignal(std::string_view) {
  // Returns true to let a tool go on. A failing sigpending also lets it go on.
  sigset_t pending;
  if (sigpending(&pending) != 0) return true;
  // When neither SIGINT nor SIGTERM is pending, the tool goes on.
  if (!sigismember(&pending, SIGINT) && !sigismember(&pending, SIGTERM)) return true;
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // A zero timeout makes sigtimedwait return at once. Since a stop signal is known to be pending,
  // it is taken without waiting.
  timespec none{0, 0};
  sigtimedwait(&stop, nullptr, &none);  // taken, so it does not outlive the tool
  return false;
}

// Prints the message, a blank line and the tool's usage, then returns 64 so a tool can return it
// directly.
int UsageError(std::FILE* err, const ToolUsage& usage, const std::string& message) {
  std::fprintf(err, "daveriv-cli: %s\n\n%s", message.c_str(), usage.Text());
  return kExitUsage;
}

// Only these exact words count, so "--helpful" is treated as an unknown option, not as a help
// request.
bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Splits the arguments after the subcommand into operands and the given
// flags; "--" ends the options. False (with `error`) for an unknown option.
bool SplitArgs(const std::vector<std::string>& args, const std::vector<std::string>& flags,
               const std::vector<std::string>& valued, std::vector<std::string>& operands,
               std::vector<std::pair<std::string, std::string>>& options, std::string& error) {
  // Scanning starts at args[1], since args[0] is the tool's name. For example, "index D --prune
  // *.htm" gives operands {D, *.htm} and options {(--prune, "")}.
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Everything after "--", a lone "-" and any word not starting with '-' is an operand.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      options.emplace_back(arg, "");
    } else if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
      if (i + 1 >= args.size()) {
        error = Say("option ", "オプション ") + arg + Say(" needs a value", " には値が必要です");
        return false;
      }
      // The value is the next word whatever it looks like, so "--home --profile" takes "--profile"
      // as the directory.
      options.emplace_back(arg, args[++i]);
    } else {
      error = Say("unknown option ", "不明なオプション ") + arg;
      return false;
    }
  }
  return true;
}

int RunIndex(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;
  std::string error;
  if (!SplitArgs(args, {"--prune"}, kGlobalOptions, operands, options, error)) {
    return UsageError(err, kIndex, error);
  }
  if (operands.empty())
    return UsageError(err, kIndex,
                      Say("index needs a directory", "index にはディレクトリが必要です"));
  bool prune = false;
  // Options may also hold --home and --profile pairs, which index does not read. --prune given
  // several times acts as once.
  for (const auto& option : options) prune = prune || option.first == "--prune";
  std::vector<std::string> patterns;
  // Operands after the directory are patterns, kept in the given order, which decides the file
  // taken under --prune.
  for (size_t i = 1; i < operands.size(); ++i) patterns.push_back(Internal(operands[i]));
  if (patterns.empty()) patterns = DefaultIndexPatterns();

  std::string written;
  // BuildReferenceHtml fills `written` with the file's path. On kWriteFailed, that path is the one
  // named as not writable.
  switch (BuildReferenceHtml(Internal(operands[0]), patterns, prune, written, NoStopSignal)) {
    case ReferenceHtmlResult::kWritten:
      std::fprintf(out, "%s\n", Native(written).c_str());
      return 0;
    case ReferenceHtmlResult::kDirectoryMissing:
      // The directory is echoed as typed, not converted back from its internal form.
      std::fprintf(err,
                   Say("daveriv-cli: directory not found or not readable: %s\n",
                       "daveriv-cli: ディレクトリがないか読めません: %s\n"),
                   operands[0].c_str());
      return kExitNoInput;
    case ReferenceHtmlResult::kWriteFailed:
      std::fprintf(err, Say("daveriv-cli: cannot write %s\n", "daveriv-cli: %s を書けません\n"),
                   Native(written).c_str());
      return kExitIoError;
    case ReferenceHtmlResult::kCancelled:
      std::fputs(Say("daveriv-cli: stopped; no index was written\n",
                     "daveriv-cli: 中止しました。索引は書いていません\n"),
                 err);
      return kExitStopped;
  }
  // Reached only for a result no case names, and reported as a write failure.
  return kExitIoError;
}

int RunRepairLog(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;
  std::string error;
  if (!SplitArgs(args, {}, kGlobalOptions, operands, options, error)) {
    return UsageError(err, kRepair, error);
  }
  // Global options are accepted and ignored. Exactly one operand is required.
  if (operands.size() != 1)
    return UsageError(
        err, kRepair,
        Say("repair-log needs one file", "repair-log にはファイルを 1 つ指定してください"));

  LogRepairCounts counts;
  const std::string& file = operands[0];
  switch (RepairHistoryLog(Internal(file), counts, NoStopSignal)) {
    case LogRepairResult::kRepaired:
      // Both counts come from RepairHistoryLog: lines whose linked file is gone, and earlier lines
      // whose link appears again further down.
      std::fprintf(out,
                   Say("%s: removed %d line(s) of missing files and %d earlier duplicate(s)\n",
                       "%s: ファイルがない行を %d 行、前にある重複を %d 行除きました\n"),
                   file.c_str(), counts.missingRemoved, counts.duplicatesRemoved);
      return 0;
    case LogRepairResult::kFileMissing:
      std::fprintf(
          err, Say("daveriv-cli: file not found: %s\n", "daveriv-cli: ファイルがありません: %s\n"),
          file.c_str());
      return kExitNoInput;
    case LogRepairResult::kReadFailed:
      std::fprintf(err, Say("daveriv-cli: cannot read %s\n", "daveriv-cli: %s を読めません\n"),
                   file.c_str());
      // A missing file and an unreadable one both give 66. A failed write gives 74, and a stop
      // gives 2.
      return kExitNoInput;
    case LogRepairResult::kWriteFailed:
      std::fprintf(err,
                   Say("daveriv-cli: cannot write %s; it was left as it was\n",
                       "daveriv-cli: %s を書けません。元のままです\n"),
                   file.c_str());
      return kExitIoError;
    case LogRepairResult::kCancelled:
      std::fprintf(err,
                   Say("daveriv-cli: stopped; %s was left as it was\n",
                       "daveriv-cli: 中止しました。%s は元のままです\n"),
                   file.c_str());
      return kExitStopped;
  }
  return kExitIoError;
}

int RunLinks(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;
  std::string error;
  if (!SplitArgs(args, {}, kGlobalOptions, operands, options, error)) {
    return UsageError(err, kLinks, error);
  }
  if (operands.size() != 1)
    return UsageError(err, kLinks,
                      Say("links needs one file", "links にはファイルを 1 つ指定してください"));

  std::vector<std::string> urls;
  // The throw-away job needs no settings file: it runs on the defaults.
  if (ListFileLinks(Internal(operands[0]), "", urls) != LinkListResult::kListed) {
    // Any result other than kListed is reported as an unreadable file with status 66, and nothing
    // goes to `out`.
    std::fprintf(err, Say("daveriv-cli: cannot read %s\n", "daveriv-cli: %s を読めません\n"),
                 operands[0].c_str());
    return kExitNoInput;
  }
  // One URL per line, in native form, in the order ListFileLinks returned them.
  for (const std::string& url : urls) std::fprintf(out, "%s\n", Native(url).c_str());
  return 0;
}

int RunStripAds(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;
  std::string error;
  if (!SplitArgs(args, {}, kGlobalOptions, operands, options, error)) {
    return UsageError(err, kStrip, error);
  }
  // One directory and at most one pattern; --home and --profile arrive as options, not operands.
  if (operands.empty() || operands.size() > 2) {
    return UsageError(
        err, kStrip,
        Say("strip-ads needs a directory and at most one pattern",
            "strip-ads にはディレクトリと、多くても 1 つのパターンを指定してください"));
  }
  std::string home;
  std::string profile;
  // No flags are allowed here, so only --home and --profile reach `options`. Anything that is not
  // --home is the profile, and a repeated option keeps its last value.
  for (const auto& option : options) (option.first == "--home" ? home : profile) = option.second;
  const std::string dir = Internal(operands[0]);
  const std::string pattern = operands.size() > 1 ? Internal(operands[1]) : "*.*htm*";

  // Checked before the settings are read, so a mistyped directory changes
  // nothing, not even a first-use program directory.
  switch (CheckLocalAdRemoval(dir, pattern)) {
    case LocalAdRemovalResult::kDirectoryMissing:
      std::fprintf(err,
                   Say("daveriv-cli: directory not found or not readable: %s\n",
                       "daveriv-cli: ディレクトリがないか読めません: %s\n"),
                   operands[0].c_str());
      return kExitNoInput;
    case LocalAdRemovalResult::kPatternEmpty:
      return UsageError(err, kStrip,
                        Say("the file-name pattern is empty", "ファイル名のパターンが空です"));
    // Any other check result lets the removal go on.
    default:
      break;
  }

  const std::string programDir = CliProgramDir(home, err);
  if (programDir.empty()) return kExitRefused;
  CrawlJob job;
  job.settings.programDir = programDir;
  // The reset meets LoadCliProfile's precondition. No --set pairs are passed, so the profile's
  // rules are used as stored.
  job.ResetToDefaults();
  if (!LoadCliProfile(job.settings, profile, {}, error)) {  // reads only
    std::fprintf(err, "daveriv-cli: %s\n", error.c_str());
    return kExitUsage;
  }

  LocalAdRemovalCounts counts;
  const LocalAdRemovalResult result =
      RemoveLocalAds(dir, pattern, job.settings.l_CM_Del, counts, NoStopSignal);
  // The changed count is printed before the stop check, so a stopped run still reports the files
  // it already changed.
  std::fprintf(out, Say("%d file(s) changed\n", "%d 個のファイルを変更しました\n"),
               counts.filesChanged);
  // Unreadable files are reported but do not change the exit status.
  if (counts.filesSkipped > 0) {
    std::fprintf(err,
                 Say("daveriv-cli: %d file(s) could not be read and were left untouched\n",
                     "daveriv-cli: %d 個のファイルを読めず、そのままにしました\n"),
                 counts.filesSkipped);
  }
  // A stop is checked before write failures, so a stopped run returns 2 even when some writes
  // failed.
  if (result == LocalAdRemovalResult::kCancelled) {
    std::fputs(Say("daveriv-cli: stopped before all rules were applied\n",
                   "daveriv-cli: すべての規則を当てる前に中止しました\n"),
               err);
    return kExitStopped;
  }
  if (counts.writeFailures > 0) {
    std::fprintf(err,
                 Say("daveriv-cli: %d file(s) could not be written and were left as they were\n",
                     "daveriv-cli: %d 個のファイルを書けず、元のままにしました\n"),
                 counts.writeFailures);
    return kExitIoError;
  }
  return 0;
}

// IsCliToolCommand and RunCliTool search this table. settings reuses the usage arrays from its own
// file and, like every row, receives args with its name first, which RunSettingsCommand drops.
const Subcommand kSubcommands[] = {
    {"index", kIndex, RunIndex},
    {"repair-log", kRepair, RunRepairLog},
    {"links", kLinks, RunLinks},
    {"strip-ads", kStrip, RunStripAds},
    {"settings", {kSettingsUsageEnglish, kSettingsUsageJapanese}, RunSettingsCommand},
};

// A linear search by exact name. It returns null when no row matches, which RunCliTool reports as
// an unknown tool.
const Subcommand* FindSubcommand(const std::string& name) {
  for (const Subcommand& command : kSubcommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace

bool IsCliToolCommand(const std::string& first) { return FindSubcommand(first) != nullptr; }

// Sends results to standard output and messages to standard error.
int RunCliTool(const std::vector<std::string>& args) { return RunCliTool(args, stdout, stderr); }

int RunCliTool(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  // An empty list has no name to look up and is reported as "unknown tool" with nothing after it.
  const Subcommand* command = args.empty() ? nullptr : FindSubcommand(args[0]);
  if (!command) {
    std::fprintf(err, "daveriv-cli: %s%s\n", Say("unknown tool ", "不明なツール "),
                 args.empty() ? "" : args[0].c_str());
    return kExitUsage;
  }
  // Help is looked for before "--" and before the tool sees its arguments, so "index D --help"
  // prints the usage and returns 0 without writing. After "--", the word is an operand.
  for (size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (IsHelp(args[i])) {
      std::fputs(command->usage.Text(), out);
      return 0;
    }
  }
  return command->run(args, out, err);
}
