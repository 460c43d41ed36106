// The settings a daveriv-cli run works with: the master file and a profile
// from the program directory, as the window reads them at start-up, then the
// --set changes for this run. Nothing is written back (except the one-time
// migration of an old master file, as the window does).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "settings/settings.h"

// `settings.programDir` is set and the settings reset by the caller.
// `profile` (native text) chooses a profile by its title or its file name
// instead of the selected one; empty keeps the selected one. `sets` are
// KEY=VALUE pairs in native text. False with `error` (in the command line's
// language, naming the profile or the key) when the profile does not exist,
// a key is unknown or a value is out of range: a usage error.
bool LoadCliProfile(Settings& settings, const std::string& profile,
                    const std::vector<std::pair<std::string, std::string>>& sets,
                    std::string& error);

// The native (UTF-8) form of the selected profile's title and file name,
// for messages.
std::string SelectedProfileLabel(const Settings& settings);
