// The language of daveriv-cli's own messages: Japanese when the locale asks
// for it, English otherwise. Files the program writes (logs, list files) and
// the error texts shown as on the error tab are not affected.
#pragma once

// True when the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty names a Japanese locale ("ja", "ja_JP.UTF-8", ...). Null means unset.
bool LocaleIsJapanese(const char* lcAll, const char* lcMessages, const char* lang);

// LocaleIsJapanese for this process's environment, read once.
bool CliSpeaksJapanese();

// `japanese` when the command line speaks Japanese, else `english`.
const char* Say(const char* english, const char* japanese);
