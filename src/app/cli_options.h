// The command line of daveriv-cli.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct CliOptions {
  std::string home;     // --home DIR
  std::string profile;  // --profile NAME (title or file name)
  // --set KEY=VALUE, in the order given (a later one for the same key wins).
  std::vector<std::pair<std::string, std::string>> sets;
  bool onePage = false;    // --one-page
  std::string resumeList;  // --resume LIST
  std::string saveList;    // --save-list LIST
  std::vector<std::string> urls;
  bool help = false;
  bool version = false;  // --version
};

// Parses argv[1..]. False with `error` set for an unknown option, a missing
// option value or a --set without "=".
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error);

// The URLs joined with CR LF between them, none after the last.
std::string JoinUrls(const std::vector<std::string>& urls);

// The usage text in the command line's language.
const char* CliUsage();

// Moves the global options (--home DIR, --profile NAME) that stand before a
// tool's name to just after it, so "--home D index X" reads as
// "index --home D X". Other argument lists are returned unchanged.
std::vector<std::string> GlobalOptionsAfterTool(const std::vector<std::string>& args,
                                                bool (*isTool)(const std::string&));

// "daveriv-cli VERSION" and a line break.
std::string VersionText();

// Exit statuses.
constexpr int kExitFinished = 0;
constexpr int kExitNothingFetched = 1;
constexpr int kExitStopped = 2;
constexpr int kExitUsage = 64;
constexpr int kExitRefused = 65;

// The exit status for the UI state a crawl ended with.
int ExitStatusForResult(int uiState);
