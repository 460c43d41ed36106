/*
 * Implements `daveriv-cli settings`. The arguments go through the crawl's option parser, options
 * other than --home, --profile and --set are refused, and the profile is loaded as a crawl would
 * load it. Each entry is then printed in the profile file's order, under a line giving its
 * meaning, with values converted from code page 932 to UTF-8.
 */
#include "app/cli_settings_command.h"

#include "app/cli_language.h"
#include "app/cli_options.h"
#include "app/cli_profile.h"
#include "app/cli_program_dir.h"
#include "app/cli_setting_meanings.h"
#include "platform/charset.h"
#include "settings/profile_keys.h"

const char kSettingsUsageEnglish[] =
    "Usage: daveriv-cli settings [--home DIR] [--profile NAME] [--set KEY=VALUE ...]\n"
    "\n"
    "Prints every key of the profile a crawl would use (the selected one, or\n"
    "NAME) with its value, in the profile file's order, each under a line\n"
    "saying what it means. --set shows the effect of changes without making\n"
    "them. Nothing is written.\n";

const char kSettingsUsageJapanese[] =
    "使い方: daveriv-cli settings [--home DIR] [--profile 名前] [--set キー=値 ...]\n"
    "\n"
    "取得に使うプロファイル (選択中のもの、または「名前」) のすべてのキーを、\n"
    "プロファイルファイルの順に、意味を書いた行とともに値を表示します。\n"
    "--set を付けると変更した結果を表示します (保存はしません)。\n";

namespace {

std::string Native(const std::string& internal) {
  return platform::ConvertEncodingLenient(internal, platform::Encoding::Cp932,
                                          platform::Encoding::Utf8);
}

void PrintEntry(std::FILE* out, const ProfileEntry& entry) {
  // The first entry of a group is set off by a blank line.
  if (entry.groupStart) std::fputc('\n', out);
  const char* meaning = SettingMeaning(entry.key);
  // A key the meanings table does not know still gets a bare "# " line, so every entry keeps the
  // same shape.
  std::fprintf(out, "# %s\n", meaning ? meaning : "");
  // The password is never shown, stored scrambled or not.
  const std::string value = entry.key == "s_AuthPass" && !entry.value.empty()
                                ? std::string("********")
                                : Native(entry.value);
  if (!entry.block) {
    std::fprintf(out, "%s=%s\n", entry.key.c_str(), value.c_str());
    return;
  }
  // A block value is split at each CR LF, one line per piece, between "KEY{" and "}". For example
  // "a\r\nb" prints lines a and b. A trailing CR LF adds no empty line, because the loop ends once
  // start reaches the size. An empty value prints "KEY{" and then "}" straight away.
  std::fprintf(out, "%s{\n", entry.key.c_str());
  size_t start = 0;
  while (start < value.size()) {
    size_t end = value.find("\r\n", start);
    if (end == std::string::npos) end = value.size();
    std::fprintf(out, "%s\n", value.substr(start, end - start).c_str());
    start = end + 2;
  }
  std::fputs("}\n", out);
}

}  // namespace

int RunSettingsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  const char* usage = Say(kSettingsUsageEnglish, kSettingsUsageJapanese);
  CliOptions options;
  std::string error;
  // args[0] is "settings" itself. The rest is parsed as a crawl's options would be, and the check
  // below refuses the options a listing cannot use.
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (!ParseCliOptions(rest, options, error)) {
    std::fprintf(err, "daveriv-cli: %s\n\n%s", error.c_str(), usage);
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(usage, out);
    return 0;
  }
  if (options.onePage || !options.resumeList.empty() || !options.saveList.empty() ||
      !options.urls.empty()) {
    std::fprintf(err, "daveriv-cli: %s\n\n%s",
                 Say("settings takes only --home, --profile and --set",
                     "settings に使えるのは --home、--profile、--set だけです"),
                 usage);
    return kExitUsage;
  }

  const std::string programDir = CliProgramDir(options.home, err);
  // Exit status 65, as for a crawl whose program directory cannot be used.
  if (programDir.empty()) return kExitRefused;
  Settings settings;
  settings.programDir = programDir;
  // The reset comes before LoadCliProfile, which expects programDir to be set and the settings to
  // be reset.
  settings.ResetSettings();
  if (!LoadCliProfile(settings, options.profile, options.sets, error)) {
    std::fprintf(err, "daveriv-cli: %s\n", error.c_str());
    // An unknown profile, an unknown key or a refused value is a usage error, 64, printed without
    // the usage text.
    return kExitUsage;
  }
  std::fprintf(out, "# %s %s, %s %s\n\n", Say("profile", "プロファイル"),
               SelectedProfileLabel(settings).c_str(), Say("in", "場所"),
               Native(programDir).c_str());
  for (const ProfileEntry& entry : ProfileEntries(settings)) PrintEntry(out, entry);
  return 0;
}
