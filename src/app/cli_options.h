// The command line of daveriv-cli.
#pragma once

#include <string>
#include <vector>

struct CliOptions {
  std::string home;        // --home DIR
  bool onePage = false;    // --one-page
  std::string resumeList;  // --resume LIST
  std::string saveList;    // --save-list LIST
  std::vector<std::string> urls;
  bool help = false;
};

// Parses argv[1..]. False with `error` set for an unknown option or a
// missing option value.
bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error);

// The URLs joined with CR LF between them, none after the last.
std::string JoinUrls(const std::vector<std::string>& urls);

extern const char kCliUsage[];

// Exit statuses.
constexpr int kExitFinished = 0;
constexpr int kExitNothingFetched = 1;
constexpr int kExitStopped = 2;
constexpr int kExitUsage = 64;
constexpr int kExitRefused = 65;

// The exit status for the UI state a crawl ended with.
int ExitStatusForResult(int uiState);
