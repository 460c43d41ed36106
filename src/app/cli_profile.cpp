/*
 * Builds the settings a command-line run uses. LoadCliProfile reads the master file, may switch to
 * a profile found by title or file name, then applies each --set pair in order and stops at the
 * first one refused. Text from the command line arrives as UTF-8 and is converted to the code page
 * 932 form the settings hold. Names going back into messages are converted the other way.
 */
#include "app/cli_profile.h"

#include "app/cli_language.h"
#include "platform/charset.h"
#include "settings/profile_keys.h"
#include "settings/profiles.h"

namespace {

using platform::Encoding;

// Turns UTF-8 command-line text into the code page 932 form that profile titles, file names and
// values are compared and stored in.
std::string Internal(const std::string& native) {
  return platform::ConvertEncodingLenient(native, Encoding::Utf8, Encoding::Cp932);
}

std::string Native(const std::string& internal) {
  return platform::ConvertEncodingLenient(internal, Encoding::Cp932, Encoding::Utf8);
}

// The index of the profile whose title or file name is `name`; a title
// match wins over a file-name match, so "work" finds the profile titled
// "work" even when another one's file is called "work". -1 when none.
int FindProfile(const Settings& settings, const std::string& name) {
  const int count = static_cast<int>(settings.l_ini_list.size());
  for (int i = 0; i < count; ++i) {
    if (ProfileTitle(settings, i) == name) return i;
  }
  for (int i = 0; i < count; ++i) {
    if (ProfileFile(settings, i) == name) return i;
  }
  return -1;
}

// Lists every profile as "title (file)", joined by ", ", for the error that shows which names
// exist. The list is empty when there are no profiles.
std::string ProfileNames(const Settings& settings) {
  std::string names;
  for (int i = 0; i < static_cast<int>(settings.l_ini_list.size()); ++i) {
    if (!names.empty()) names += ", ";
    names += Native(ProfileTitle(settings, i)) + " (" + Native(ProfileFile(settings, i)) + ")";
  }
  return names;
}

}  // namespace

bool LoadCliProfile(Settings& settings, const std::string& profile,
                    const std::vector<std::pair<std::string, std::string>>& sets,
                    std::string& error) {
  LoadMasterFile(settings);
  if (!profile.empty()) {
    const int index = FindProfile(settings, Internal(profile));
    if (index < 0) {
      error = Say("no profile is called ", "このプロファイルはありません: ") + profile + " (" +
              Say("profiles: ", "プロファイル: ") + ProfileNames(settings) + ")";
      return false;
    }
    settings.n_select_ini = index;
    // The reset comes before loading, so keys the chosen profile file lacks take their defaults
    // instead of values already in the settings.
    settings.ResetSettings();
    LoadProfile(settings, ProfileFile(settings, index));
  }
  // Pairs apply in the order given, so for a repeated key the later value stays. The first refused
  // pair returns at once, and the pairs before it stay applied.
  for (const auto& [key, value] : sets) {
    switch (SetProfileKey(settings, key, Internal(value))) {
      case ProfileKeyChange::kChanged:
        break;
      case ProfileKeyChange::kUnknownKey:
        error =
            Say("--set: unknown key ", "--set: 不明なキー ") + key +
            Say(" (daveriv-cli settings lists the keys)", " (キーの一覧は daveriv-cli settings)");
        return false;
      case ProfileKeyChange::kBadValue: {
        error =
            Say("--set: value not allowed for ", "--set: この値は使えません: ") + key + "=" + value;
        long long min = 0;
        long long max = 0;
        // A numeric key reports its range: bounds 0 and 10 give "(a whole number from 0 to 10)".
        // Any other key gets the hint about empty and multi-line values.
        if (ProfileNumberBounds(key, min, max)) {
          error += Say(" (a whole number from ", " (") + std::to_string(min) +
                   Say(" to ", " から ") + std::to_string(max) + Say(")", " までの整数)");
        } else {
          error += Say(" (it must not be empty; only lists take several lines)",
                       " (空にはできません。複数行はリストだけに使えます)");
        }
        return false;
      }
    }
  }
  return true;
}

std::string SelectedProfileLabel(const Settings& settings) {
  return Native(ProfileTitle(settings, settings.n_select_ini)) + " (" +
         Native(ProfileFile(settings, settings.n_select_ini)) + ")";
}
