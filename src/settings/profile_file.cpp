// Reading and writing one profile file.
#include <algorithm>
#include <string>

#include "base/settings_text.h"
#include "base/text_helpers.h"
#include "settings/defaults_texts.h"
#include "settings/profile_keys.h"
#include "settings/profiles.h"

namespace {

using Form = SettingsText::Form;

struct NumberKey {
  const char* key;
  int Settings::*field;
  int min;
  int max;
};

struct StringKey {
  const char* key;
  std::string Settings::*field;
};

struct ListKey {
  const char* key;
  StringList Settings::*field;
};

// Keys read by the plain rules: a number or flag inside its bounds, a
// non-empty string, a list. The keys with their own rules (s_Directory, the
// log names and log places, s_Tab_URL, nAutoStartTime, s_AuthPass) are read
// separately.
constexpr NumberKey kNumberKeys[] = {
    {"b_else_src", &Settings::b_else_src, 0, 1},
    {"b_else_href", &Settings::b_else_href, 0, 1},
    {"b_query_src", &Settings::b_query_src, 0, 1},
    {"b_query_href", &Settings::b_query_href, 0, 1},
    {"b_updir_src", &Settings::b_updir_src, 0, 1},
    {"b_updir_href", &Settings::b_updir_href, 0, 1},
    {"n_DownDepth", &Settings::n_DownDepth, 0, 1},
    {"n_Depth", &Settings::n_Depth, 0, 100},
    {"n_RetryCnt", &Settings::n_RetryCnt, 0, 100},
    {"b_SavedFrom", &Settings::b_SavedFrom, 0, 1},
    {"b_UpdateFile", &Settings::b_UpdateFile, 0, 1},
    {"n_RewriteHTML", &Settings::n_RewriteHTML, 0, 2},
    {"b_DisableReadMeta", &Settings::b_DisableReadMeta, 0, 1},
    {"b_DontConvPercent", &Settings::b_DontConvPercent, 0, 1},
    {"b_GetRedirect", &Settings::b_GetRedirect, 0, 1},
    {"b_blog_calendar", &Settings::b_blog_calendar, 0, 1},
    {"b_UARandom", &Settings::b_UARandom, 0, 1},
    {"n_Referer", &Settings::n_Referer, 0, 2},
    {"b_useproxy", &Settings::b_useproxy, 0, 1},
    {"n_WaitTime", &Settings::n_WaitTime, 0, 10000},
    {"n_Wait_HTML", &Settings::n_Wait_HTML, 0, 10000},
    {"n_Wait_CGI", &Settings::n_Wait_CGI, 0, 10000},
    {"b_FileSizeDown", &Settings::b_FileSizeDown, 0, 1},
    {"b_UpperSize", &Settings::b_UpperSize, 0, 1},
    {"b_BottomSize", &Settings::b_BottomSize, 0, 1},
    {"n_UpperSize", &Settings::n_UpperSize, 0, 999999999},
    {"n_BottomSize", &Settings::n_BottomSize, 0, 999999999},
    {"b_AutoReget", &Settings::b_AutoReget, 0, 1},
    {"n_RegetSecond", &Settings::n_RegetSecond, 0, 300},
    {"b_ExitWindows", &Settings::b_ExitWindows, 0, 1},
    {"b_SoundWave", &Settings::b_SoundWave, 0, 1},
    {"b_ShowMessage", &Settings::b_ShowMessage, 0, 1},
    {"b_AutoTimer", &Settings::b_AutoTimer, 0, 1},
    {"b_Auth", &Settings::b_Auth, 0, 1},
    {"b_errorlog", &Settings::b_errorlog, 0, 1},
    {"b_htmllog", &Settings::b_htmllog, 0, 1},
    {"n_HPTitleType", &Settings::n_HPTitleType, 0, 2},
    {"b_MakeTitleDir", &Settings::b_MakeTitleDir, 0, 1},
    {"b_SendCookie", &Settings::b_SendCookie, 0, 1},
    {"b_ReplaceURL", &Settings::b_ReplaceURL, 0, 1},
    {"b_AcceptURL", &Settings::b_AcceptURL, 0, 1},
    {"b_IgnoreURL", &Settings::b_IgnoreURL, 0, 1},
    {"b_ShowIgnore", &Settings::b_ShowIgnore, 0, 1},
    {"b_OnlyAccept", &Settings::b_OnlyAccept, 0, 1},
    {"b_CM_Delete", &Settings::b_CM_Delete, 0, 1},
    {"b_NoCertCheck", &Settings::b_NoCertCheck, 0, 1},
    {"b_Compress", &Settings::b_Compress, 0, 1},
    {"n_x_pos", &Settings::n_x_pos, -9999, 9999},
    {"n_y_pos", &Settings::n_y_pos, -9999, 9999},
    {"n_x_size", &Settings::n_x_size, -9999, 9999},
    {"n_y_size", &Settings::n_y_size, -9999, 9999},
    {"b_Maxmized", &Settings::b_Maxmized, 0, 1},
};

constexpr StringKey kStringKeys[] = {
    {"s_DefaultPage", &Settings::s_DefaultPage}, {"s_UserAgent", &Settings::s_UserAgent},
    {"s_Accept", &Settings::s_Accept},           {"s_Referer", &Settings::s_Referer},
    {"s_AccLanguage", &Settings::s_AccLanguage}, {"s_proxyname", &Settings::s_proxyname},
    {"s_WaveFile", &Settings::s_WaveFile},       {"s_AuthName", &Settings::s_AuthName},
    {"s_AuthUser", &Settings::s_AuthUser},       {"s_HPTitle", &Settings::s_HPTitle},
    {"s_Cookie_URL", &Settings::s_Cookie_URL},   {"b_Cookie_Data", &Settings::b_Cookie_Data},
};

constexpr ListKey kListKeys[] = {
    {"l_UserAgentList", &Settings::l_UserAgentList},
    {"l_ReplaceURL", &Settings::l_ReplaceURL},
    {"l_AcceptList", &Settings::l_AcceptList},
    {"l_BanList", &Settings::l_BanList},
    {"l_CM_Del", &Settings::l_CM_Del},
};

// The password is kept in the file with every byte's lowest bit flipped.
std::string Scramble(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ 0x01);
  return out;
}

// A log file name is taken only when it is a plain name: anything else
// (empty, a drive, a path such as "../../x.html") keeps the default, so a
// log is never written outside its directory.
void ReadLogName(const SettingsText& text, std::string_view key, std::string& target) {
  std::string value;
  text.GetString(key, value, Form::Scalar);
  if (IsPlainFileName(value)) target = value;
}

// The file cannot hold an empty list element: a reader drops it, and every
// later find/replace pair would then pair a replacement with the next find.
// A pair whose find is blank is left out, so the pairs after it keep their
// meaning; an unpaired last element stays. A pair that deletes its find
// (an empty replacement) goes to a key of its own (see DeletingReplacePairs),
// which older readers ignore rather than misread.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

StringList StorableReplacePairs(const StringList& pairs) {
  StringList kept;
  size_t i = 0;
  for (; i + 1 < pairs.size(); i += 2) {
    if (IsBlank(pairs[i]) || IsBlank(pairs[i + 1])) continue;
    kept.push_back(pairs[i]);
    kept.push_back(pairs[i + 1]);
  }
  if (i < pairs.size()) kept.push_back(pairs[i]);
  return kept;
}

// The pairs with an empty replacement, each as "N,find": N is the pair's
// place among the pairs that are stored (counting from 0), so loading puts
// it back where it was and the order of the replacements is kept.
StringList DeletingReplacePairs(const StringList& pairs) {
  StringList deleting;
  size_t place = 0;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (IsBlank(pairs[i])) continue;
    if (pairs[i + 1].empty()) {
      deleting.push_back(std::to_string(place) + "," + pairs[i]);
    } else if (IsBlank(pairs[i + 1])) {
      continue;  // a blank replacement other than "" cannot be stored
    }
    ++place;
  }
  return deleting;
}

// Puts the pairs of DeletingReplacePairs back into `pairs` (as read from
// l_ReplaceURL), in order of their places; a malformed entry is skipped.
void RestoreDeletingPairs(const StringList& deleting, StringList& pairs) {
  for (const std::string& entry : deleting) {
    const size_t comma = entry.find(',');
    if (comma == 0 || comma == std::string::npos || comma + 1 == entry.size()) continue;
    size_t place = 0;
    bool digits = true;
    for (size_t i = 0; i < comma && digits; ++i) {
      digits = entry[i] >= '0' && entry[i] <= '9';
      if (digits && place < 1000000) place = place * 10 + static_cast<size_t>(entry[i] - '0');
    }
    if (!digits) continue;
    const size_t whole = pairs.size() - pairs.size() % 2;  // before an unpaired last element
    const size_t at = std::min(place * 2, whole);
    pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(at),
                 {entry.substr(comma + 1), std::string()});
  }
}

}  // namespace

void ReadProfileText(Settings& settings, const SettingsText& text) {
  text.GetString("s_Directory", settings.s_Directory, Form::Scalar);
  if (settings.s_Directory.empty()) settings.s_Directory = settings.programDir;
  text.GetList("l_PastSaveDir", settings.l_PastSaveDir);

  ReadLogName(text, "s_LogName", settings.s_LogName);
  ReadLogName(text, "s_ErrorLogName", settings.s_ErrorLogName);
  text.GetString("s_last_htmllog", settings.s_last_htmllog, Form::Scalar);
  text.GetInt("b_log_exe_dir", settings.b_log_exe_dir, 0, 1);
  text.GetInt("b_log_save_dir", settings.b_log_save_dir, 0, 1);

  // Older files chose one log place with a single number; it is still read
  // so such a profile keeps its choice, and never written again.
  int logSaveDir = 2;
  text.GetInt("n_LogSaveDir", logSaveDir, 0, 1);
  if (logSaveDir == 0) {
    settings.b_log_exe_dir = 1;
    settings.b_log_save_dir = 0;
  } else if (logSaveDir == 1) {
    settings.b_log_exe_dir = 0;
    settings.b_log_save_dir = 1;
  }

  settings.s_Tab_URL = "http://";
  text.GetString("s_Tab_URL", settings.s_Tab_URL, Form::Block);

  for (const NumberKey& k : kNumberKeys) text.GetInt(k.key, settings.*k.field, k.min, k.max);
  for (const StringKey& k : kStringKeys) text.GetString(k.key, settings.*k.field, Form::Scalar);
  for (const ListKey& k : kListKeys) text.GetList(k.key, settings.*k.field);
  StringList deleting;
  text.GetList("l_ReplaceURLDelete", deleting);
  RestoreDeletingPairs(deleting, settings.l_ReplaceURL);
  text.GetUInt("nAutoStartTime", settings.nAutoStartTime, 4294967295u);

  // Taken without trimming: a password that begins or ends with "!" is
  // stored with a space there, which trimming would lose.
  const std::string storedPass = text.Between("s_AuthPass=", "\r\n");
  if (!storedPass.empty()) settings.s_AuthPass = Scramble(storedPass);

  // A profile that holds these empty (or lacks them) gets the built-in ones,
  // so clearing the ban list brings the standard patterns back next time.
  const SettingsText defaults{std::string(ProfileDefaultsText())};
  if (settings.l_UserAgentList.empty())
    defaults.GetList("l_UserAgentList", settings.l_UserAgentList);
  if (settings.s_UserAgent.empty()) {
    defaults.GetString("s_UserAgent", settings.s_UserAgent, Form::Scalar);
  }
  if (settings.l_BanList.empty()) defaults.GetList("l_BanList", settings.l_BanList);
  if (settings.l_CM_Del.empty()) defaults.GetList("l_CM_Del", settings.l_CM_Del);
}

SettingsText FormatProfileText(const Settings& s) {
  SettingsText t;
  t.PutString("s_Directory", s.s_Directory, Form::Scalar);
  t.PutList("l_PastSaveDir", s.l_PastSaveDir);
  t.PutString("s_Tab_URL", s.s_Tab_URL, Form::Block);
  t.PutInt("b_CM_Delete", s.b_CM_Delete);
  t.PutInt("b_errorlog", s.b_errorlog);
  t.PutInt("b_htmllog", s.b_htmllog);
  t.PutInt("n_RewriteHTML", s.n_RewriteHTML);
  t.PutInt("b_FileSizeDown", s.b_FileSizeDown);
  t.PutInt("b_ReplaceURL", s.b_ReplaceURL);
  t.PutList("l_ReplaceURL", StorableReplacePairs(s.l_ReplaceURL));
  t.PutInt("n_DownDepth", s.n_DownDepth);
  t.PutInt("n_Depth", s.n_Depth);
  t.PutInt("n_RetryCnt", s.n_RetryCnt);
  t.PutInt("b_UpdateFile", s.b_UpdateFile);
  t.PutInt("b_blog_calendar", s.b_blog_calendar);
  t.PutInt("b_DisableReadMeta", s.b_DisableReadMeta);
  t.PutInt("b_DontConvPercent", s.b_DontConvPercent);
  t.PutInt("b_GetRedirect", s.b_GetRedirect);
  t.AppendBlankLine();

  t.PutInt("b_ExitWindows", s.b_ExitWindows);
  t.AppendBlankLine();

  t.PutInt("n_WaitTime", s.n_WaitTime);
  t.PutInt("n_Wait_HTML", s.n_Wait_HTML);
  t.PutInt("n_Wait_CGI", s.n_Wait_CGI);
  t.AppendBlankLine();

  t.PutList("l_UserAgentList", s.l_UserAgentList);
  t.PutString("s_UserAgent", s.s_UserAgent, Form::Scalar);
  t.PutInt("b_UARandom", s.b_UARandom);
  t.AppendBlankLine();

  t.PutString("s_Referer", s.s_Referer, Form::Scalar);
  t.PutInt("n_Referer", s.n_Referer);
  t.PutString("s_Accept", s.s_Accept, Form::Scalar);
  t.PutString("s_AccLanguage", s.s_AccLanguage, Form::Scalar);
  t.AppendBlankLine();

  t.PutInt("b_AcceptURL", s.b_AcceptURL);
  t.PutInt("b_IgnoreURL", s.b_IgnoreURL);
  t.PutList("l_AcceptList", s.l_AcceptList);
  t.PutList("l_BanList", s.l_BanList);
  t.PutInt("b_ShowIgnore", s.b_ShowIgnore);
  t.PutInt("b_OnlyAccept", s.b_OnlyAccept);
  t.AppendBlankLine();

  t.PutString("s_DefaultPage", s.s_DefaultPage, Form::Scalar);
  t.AppendBlankLine();

  t.PutList("l_CM_Del", s.l_CM_Del);
  t.AppendBlankLine();

  t.PutInt("b_useproxy", s.b_useproxy);
  t.PutString("s_proxyname", s.s_proxyname, Form::Scalar);
  t.AppendBlankLine();

  t.PutInt("b_UpperSize", s.b_UpperSize);
  t.PutInt("b_BottomSize", s.b_BottomSize);
  t.PutInt("n_UpperSize", s.n_UpperSize);
  t.PutInt("n_BottomSize", s.n_BottomSize);
  t.AppendBlankLine();

  t.PutInt("b_else_src", s.b_else_src);
  t.PutInt("b_else_href", s.b_else_href);
  t.PutInt("b_query_src", s.b_query_src);
  t.PutInt("b_query_href", s.b_query_href);
  t.PutInt("b_updir_src", s.b_updir_src);
  t.PutInt("b_updir_href", s.b_updir_href);
  t.AppendBlankLine();

  t.PutInt("b_AutoReget", s.b_AutoReget);
  t.PutInt("n_RegetSecond", s.n_RegetSecond);
  t.AppendBlankLine();

  t.PutInt("b_SoundWave", s.b_SoundWave);
  t.PutString("s_WaveFile", s.s_WaveFile, Form::Scalar);
  t.AppendBlankLine();

  t.PutInt("b_AutoTimer", s.b_AutoTimer);
  t.PutInt("nAutoStartTime", s.nAutoStartTime);
  t.AppendBlankLine();

  t.PutString("s_LogName", s.s_LogName, Form::Scalar);
  t.PutString("s_ErrorLogName", s.s_ErrorLogName, Form::Scalar);
  t.PutString("s_last_htmllog", s.s_last_htmllog, Form::Scalar);
  t.PutInt("b_log_exe_dir", s.b_log_exe_dir);
  t.PutInt("b_log_save_dir", s.b_log_save_dir);
  t.AppendBlankLine();

  t.PutInt("b_Auth", s.b_Auth);
  t.PutString("s_AuthName", s.s_AuthName, Form::Scalar);
  t.PutString("s_AuthUser", s.s_AuthUser, Form::Scalar);
  t.PutString("s_AuthPass", Scramble(s.s_AuthPass), Form::Scalar);
  t.AppendBlankLine();

  t.PutInt("b_SavedFrom", s.b_SavedFrom);
  t.AppendBlankLine();

  t.PutString("s_HPTitle", s.s_HPTitle, Form::Scalar);
  t.PutInt("n_HPTitleType", s.n_HPTitleType);
  t.PutInt("b_MakeTitleDir", s.b_MakeTitleDir);
  t.AppendBlankLine();

  t.PutInt("b_SendCookie", s.b_SendCookie);
  t.PutString("s_Cookie_URL", s.s_Cookie_URL, Form::Scalar);
  t.PutString("b_Cookie_Data", s.b_Cookie_Data, Form::Scalar);
  t.AppendBlankLine();

  t.PutInt("b_ShowMessage", s.b_ShowMessage);
  t.AppendBlankLine();

  t.PutInt("n_x_pos", s.n_x_pos);
  t.PutInt("n_y_pos", s.n_y_pos);
  t.PutInt("n_x_size", s.n_x_size);
  t.PutInt("n_y_size", s.n_y_size);
  t.PutInt("b_Maxmized", s.b_Maxmized);
  t.AppendBlankLine();

  // Written only when there is such a pair, so other profiles keep the
  // layout every reader knows.
  const StringList deleting = DeletingReplacePairs(s.l_ReplaceURL);
  if (!deleting.empty()) {
    t.PutList("l_ReplaceURLDelete", deleting);
    t.AppendBlankLine();
  }

  // Added after every older group, so a reader that predates them finds the
  // file it knows followed by keys it ignores.
  t.PutInt("b_NoCertCheck", s.b_NoCertCheck);
  t.PutInt("b_Compress", s.b_Compress);
  t.AppendBlankLine();
  return t;
}

void LoadProfile(Settings& settings, std::string_view fileName) {
  SettingsText text;
  if (!IsProfileFileName(fileName) || !text.Load(settings.programDir + std::string(fileName))) {
    text.SetText(std::string(ProfileDefaultsText()));
  }
  ReadProfileText(settings, text);
}

bool SaveProfile(const Settings& settings, std::string_view fileName) {
  if (!IsProfileFileName(fileName)) return false;
  return FormatProfileText(settings).Save(settings.programDir + std::string(fileName));
}

// Declared in profile_keys.h; it lives here beside the table it reads.
bool ProfileNumberBounds(std::string_view key, long long& min, long long& max) {
  for (const NumberKey& k : kNumberKeys) {
    if (key == k.key) {
      min = k.min;
      max = k.max;
      return true;
    }
  }
  if (key == "b_log_exe_dir" || key == "b_log_save_dir") {
    min = 0;
    max = 1;
    return true;
  }
  if (key == "nAutoStartTime") {
    min = -2147483648LL;  // the word is written signed, read as 32 bits
    max = 4294967295LL;
    return true;
  }
  return false;
}
