// The URL page's profile commands: switching the selected profile and
// applying an edited profile list. They need the window's URL editor and the
// crawl job's reset, which live in layers above this one, so the caller
// passes them in as a ProfileHost.
//
// UI thread only, while no crawl runs. File failures are silent, as in
// profiles.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "settings/settings.h"

struct ProfileHost {
  // Resets the crawl job that owns this Settings record (the settings with
  // it, the queue excepted). When empty, only the settings are reset.
  std::function<void()> resetToDefaults;
  // The URL editor's whole text, and its replacement. When empty, s_Tab_URL
  // is left as it is and nothing is shown.
  std::function<std::string()> editorText;
  std::function<void(const std::string&)> setEditorText;
};

// The combo's lines (every profile's title, in list order) and its
// selection (n_select_ini, or 0 when that is outside the list).
std::vector<std::string> ProfileTitles(const Settings& settings);
int ProfileComboIndex(const Settings& settings);

// Copies the editor's text into s_Tab_URL and saves the current profile.
// The first step of both commands below.
void SaveCurrentProfile(Settings& settings, const ProfileHost& host);

// The combo's selection changed to `index` (ignored when negative): saves
// the current profile, then, for another index inside the list, selects it,
// resets and loads it and shows its URL text.
void SwitchProfile(Settings& settings, int index, const ProfileHost& host);

// The profile list dialog closed with OK: takes its list and index (0 when
// negative or outside the list), resets and loads the selected profile and
// shows its URL text. The caller saved the current profile before opening
// the dialog (SaveCurrentProfile) and refills the combo afterwards. The
// master file is written at close.
void ApplyProfileList(Settings& settings, StringList list, int index, const ProfileHost& host);
