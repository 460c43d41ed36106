// The master file and the profile list elements.
#include "settings/profiles.h"

#include "settings/defaults_texts.h"

// Splits at the first "/" only, so "a.ini/Work/Old" gives the file "a.ini" here and the title
// "Work/Old" from ProfileElementTitle; an element without "/" gives "" for both.
std::string ProfileElementFile(std::string_view element) {
  const size_t slash = element.find('/');
  if (slash == std::string_view::npos) return {};
  return std::string(element.substr(0, slash));
}

std::string ProfileElementTitle(std::string_view element) {
  const size_t slash = element.find('/');
  if (slash == std::string_view::npos) return {};
  return std::string(element.substr(slash + 1));
}

std::string ProfileFile(const Settings& settings, int index) {
  // The size is cast to int so a negative index is compared as a number, not converted to a huge
  // unsigned value.
  if (index < 0 || index >= static_cast<int>(settings.l_ini_list.size())) return {};
  return ProfileElementFile(settings.l_ini_list[index]);
}

std::string ProfileTitle(const Settings& settings, int index) {
  if (index < 0 || index >= static_cast<int>(settings.l_ini_list.size())) return {};
  return ProfileElementTitle(settings.l_ini_list[index]);
}

bool IsProfileFileName(std::string_view fileName) {
  // A name holding "/" is refused along with "", "." and "..", so a profile file never leaves the
  // program directory.
  return !fileName.empty() && fileName != "." && fileName != ".." &&
         fileName.find('/') == std::string_view::npos;
}

void LoadMasterFile(Settings& settings) {
  // Cleared first, so an unreadable master file and the defaults text are the only sources of the
  // list and the selection.
  settings.l_ini_list.clear();
  settings.n_select_ini = 0;

  const std::string masterPath = settings.programDir + std::string(kMasterFileName);
  SettingsText text;
  if (!text.Load(masterPath)) text.SetText(std::string(MasterDefaultsText()));

  // Older versions kept every setting in the master file itself. Such a file
  // becomes the default profile, and the profile list starts afresh.
  if (text.Contains("s_Directory")) {
    text.Save(settings.programDir + std::string(kDefaultProfileFileName));
    text.SetText(std::string(MasterDefaultsText()));
  }

  // The list is read before n_select_ini because its size sets the selection's upper bound, size
  // minus one.
  text.GetList("l_ini_list", settings.l_ini_list);
  text.GetInt("n_select_ini", settings.n_select_ini, 0,
              static_cast<int>(settings.l_ini_list.size()) - 1);

  // A master file with no usable list still gets the list from the defaults text.
  if (settings.l_ini_list.empty()) {
    const SettingsText defaults{std::string(MasterDefaultsText())};
    defaults.GetList("l_ini_list", settings.l_ini_list);
  }

  // An element without "/" yields "", which LoadProfile treats as no file and fills from the
  // defaults.
  LoadProfile(settings, ProfileFile(settings, settings.n_select_ini));
}

void SaveMasterFile(const Settings& settings) {
  SettingsText text;
  // Only the list and the selection go into the master file; every other setting goes into the
  // selected profile below.
  text.PutList("l_ini_list", settings.l_ini_list);
  text.PutInt("n_select_ini", settings.n_select_ini);
  text.Save(settings.programDir + std::string(kMasterFileName));
  SaveProfile(settings, ProfileFile(settings, settings.n_select_ini));
}
