// `daveriv-cli settings [--home DIR] [--profile NAME] [--set KEY=VALUE ...]`:
// prints every key of the profile a crawl would use, in the profile file's
// order, each under a comment line saying what it means. The output is in
// the file's own key=value and key{ ... } form (UTF-8), so a line can be
// copied into --set or into the file. Nothing is written.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

extern const char kSettingsUsageEnglish[];
extern const char kSettingsUsageJapanese[];

// `args` starts at "settings". Returns 0, 64 for a usage error (unknown
// option, profile or key) or 65 when the program directory cannot be used.
int RunSettingsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
