#include "settings/profile_commands.h"

#include "settings/profiles.h"

namespace {

// Selects and loads profile `index` on freshly reset settings.
void LoadSelected(Settings& settings, int index, const ProfileHost& host) {
  settings.n_select_ini = index;
  if (host.resetToDefaults) {
    host.resetToDefaults();
  } else {
    settings.ResetSettings();
  }
  LoadProfile(settings, ProfileFile(settings, index));
  if (host.setEditorText) host.setEditorText(settings.s_Tab_URL);
}

}  // namespace

std::vector<std::string> ProfileTitles(const Settings& settings) {
  std::vector<std::string> titles;
  titles.reserve(settings.l_ini_list.size());
  for (const std::string& element : settings.l_ini_list) {
    titles.push_back(ProfileElementTitle(element));
  }
  return titles;
}

int ProfileComboIndex(const Settings& settings) {
  const int count = static_cast<int>(settings.l_ini_list.size());
  return (settings.n_select_ini >= 0 && settings.n_select_ini < count) ? settings.n_select_ini : 0;
}

void SaveCurrentProfile(Settings& settings, const ProfileHost& host) {
  if (host.editorText) settings.s_Tab_URL = host.editorText();
  SaveProfile(settings, ProfileFile(settings, settings.n_select_ini));
}

void SwitchProfile(Settings& settings, int index, const ProfileHost& host) {
  if (index < 0) return;
  SaveCurrentProfile(settings, host);
  if (index >= static_cast<int>(settings.l_ini_list.size())) return;
  if (index == settings.n_select_ini) return;
  LoadSelected(settings, index, host);
}

void ApplyProfileList(Settings& settings, StringList list, int index, const ProfileHost& host) {
  // An index past the end would select no profile at all; the dialog never
  // produces one, but the list may have shrunk under a stale index.
  if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
  settings.l_ini_list = std::move(list);
  LoadSelected(settings, index, host);
}
