/*
 * Picks the language of command-line messages from the locale variables, reading the environment
 * once per process.
 */
#include "app/cli_language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

bool LocaleIsJapanese(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    // Only the first non-empty variable decides: LC_ALL=C with LANG=ja_JP gives English.
    if (value && *value) return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

bool CliSpeaksJapanese() {
  static const bool japanese =
      LocaleIsJapanese(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  return japanese;
}

const char* Say(const char* english, const char* japanese) {
  return CliSpeaksJapanese() ? japanese : english;
}
