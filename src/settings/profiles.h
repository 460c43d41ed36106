// Profiles: the master file "vodaduz.eza" lists the profile files and names
// the selected one; each profile file holds one set of settings.
//
// Every path is settings.programDir (ending in "/") + a file name. A profile
// list element is the file name, "/", and the title; the file name is the
// text before the first "/", so it never holds a "/" and a profile file
// always lies directly in the program directory. The names "", "." and ".."
// name no profile file: loading gives the defaults, saving writes nothing.
//
// Not thread-safe: called on the UI thread while no crawl runs (or, for the
// command-line program, before the crawl starts). Missing or unreadable files
// fall back to the built-in defaults texts and unwritable files are skipped;
// nothing throws and nothing is reported.
#pragma once

#include <string>
#include <string_view>

#include "base/settings_text.h"
#include "settings/settings.h"

inline constexpr std::string_view kMasterFileName = "vodaduz.eza";
inline constexpr std::string_view kDefaultProfileFileName = "default.ini";

// The file part (before the first "/") and the title part (after it) of one
// profile list element; both empty when the element has no "/".
std::string ProfileElementFile(std::string_view element);
std::string ProfileElementTitle(std::string_view element);

// The file and title of l_ini_list[index]; empty when the index is outside
// the list or the element has no "/".
std::string ProfileFile(const Settings& settings, int index);
std::string ProfileTitle(const Settings& settings, int index);

// False for the names that cannot be a profile file of the program
// directory: "", "." and "..".
bool IsProfileFileName(std::string_view fileName);

// Reads the master file (migrating a master file of the old one-file layout
// to "default.ini"), then the selected profile. The caller resets the
// settings to their defaults first.
void LoadMasterFile(Settings& settings);
// Writes the master file, then the selected profile.
void SaveMasterFile(const Settings& settings);

// Fills the settings from programDir + fileName, or from the profile
// defaults text when that file cannot be read. The caller resets first.
void LoadProfile(Settings& settings, std::string_view fileName);
// Writes the settings to programDir + fileName; false when nothing could be
// written.
bool SaveProfile(const Settings& settings, std::string_view fileName);

// The profile file's text and its reading, apart from the file itself.
SettingsText FormatProfileText(const Settings& settings);
void ReadProfileText(Settings& settings, const SettingsText& text);
