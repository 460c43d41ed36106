// One line saying what each profile key does, for `daveriv-cli settings`
// (and kept in step with the manual page's list of keys).
#pragma once

#include <string_view>

// The meaning of `key` in the command line's language; null for a key this
// table does not know.
const char* SettingMeaning(std::string_view key);
