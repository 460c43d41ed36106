// The tools on saved files as daveriv-cli subcommands, for scripts:
//
//   daveriv-cli index DIR [--prune] [PATTERN ...]
//   daveriv-cli repair-log FILE
//   daveriv-cli links FILE
//   daveriv-cli strip-ads [--home DIR] DIR [PATTERN]
//
// Arguments are native (UTF-8) names and are converted to the program's
// code page 932 paths here; paths and links are printed in native form.
// SIGINT or SIGTERM, when the caller has blocked them (main does), stop a
// tool at its next step without writing a half-done result.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// True when `first` names one of the subcommands above.
bool IsCliToolCommand(const std::string& first);

// Runs the subcommand; `args` starts at its name. Returns the exit status:
// 0 success, 2 stopped by a signal, 64 usage error, 65 the program directory
// cannot be used, 66 a missing or unreadable directory or file, 74 a result
// that could not be written. Results go to `out`, messages to `err`.
int RunCliTool(const std::vector<std::string>& args);
int RunCliTool(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

constexpr int kExitNoInput = 66;
constexpr int kExitIoError = 74;
