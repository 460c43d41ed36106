// The profile file's keys as a list a program can walk: the command line
// prints them (`daveriv-cli settings`) and changes them for one run
// (`--set KEY=VALUE`) without a settings file being written.
//
// Both go through the profile file's own text: the entries are read from the
// text the profile would be saved as, and a change is made by reading that
// text back with one value replaced. So the keys, their order, their bounds
// and their quirks are exactly those of the file, with no second table to
// keep in step. Not thread-safe (as profiles.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

struct ProfileEntry {
  std::string key;
  // A scalar's text after "=", or a block's lines joined with CR LF. Code
  // page 932 bytes, as stored (s_AuthPass is stored scrambled).
  std::string value;
  bool block = false;       // written as key{ ... }
  bool groupStart = false;  // a blank line stands before it in the file
};

// Every key of the profile text for `settings`, in the file's order.
std::vector<ProfileEntry> ProfileEntries(const Settings& settings);

enum class ProfileKeyChange {
  kChanged,
  kUnknownKey,
  kBadValue,  // out of range, not a number, empty where a value is needed, ...
};

// Gives `key` the value `value` (code page 932) in `settings`, as if the
// profile file held that value. A number must be a whole decimal number
// inside the key's bounds; a block (list) value takes one element per line
// ("\n" or CR LF between them). On kUnknownKey or kBadValue the settings are
// unchanged.
ProfileKeyChange SetProfileKey(Settings& settings, std::string_view key, std::string_view value);

// The bounds of a numeric key; false for a key that is not a number.
bool ProfileNumberBounds(std::string_view key, long long& min, long long& max);
