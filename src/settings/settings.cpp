/*
 * Resets and copies the settings record group by group. AssignCrawlOptions is the single list of
 * group-A fields: ResetCrawlOptions applies it from a freshly constructed Settings, and
 * CopyCrawlOptionsFrom applies it from another record. ResetSettings builds on ResetCrawlOptions,
 * then resets group B and the window placement. Each reset reads its defaults from a
 * default-constructed Settings, so the member initialisers in settings.h are the one source of
 * default values.
 */
#include "settings/settings.h"

namespace {

// Same values as the n_x_size and n_y_size initialisers; ResetSettings uses them both as the size
// and to centre the window.
constexpr int kDefaultWindowWidth = 530;
constexpr int kDefaultWindowHeight = 360;

// Assigns every group-A field of `from` to `to`. Both the reset and the
// dialog copy go through this one list, so a field added to group A is
// handled by both or by neither.
void AssignCrawlOptions(Settings& to, const Settings& from) {
  to.onePageOnly = from.onePageOnly;
  to.b_else_src = from.b_else_src;
  to.b_else_href = from.b_else_href;
  to.b_query_src = from.b_query_src;
  to.b_query_href = from.b_query_href;
  to.b_updir_src = from.b_updir_src;
  to.b_updir_href = from.b_updir_href;
  to.s_Directory = from.s_Directory;
  to.l_PastSaveDir = from.l_PastSaveDir;
  to.n_DownDepth = from.n_DownDepth;
  to.n_Depth = from.n_Depth;
  to.s_DefaultPage = from.s_DefaultPage;
  to.n_RetryCnt = from.n_RetryCnt;
  to.b_SavedFrom = from.b_SavedFrom;
  to.b_UpdateFile = from.b_UpdateFile;
  to.n_RewriteHTML = from.n_RewriteHTML;
  to.b_DisableReadMeta = from.b_DisableReadMeta;
  to.b_DontConvPercent = from.b_DontConvPercent;
  to.b_GetRedirect = from.b_GetRedirect;
  to.b_blog_calendar = from.b_blog_calendar;
  to.s_UserAgent = from.s_UserAgent;
  to.b_UARandom = from.b_UARandom;
  to.l_UserAgentList = from.l_UserAgentList;
  to.s_Accept = from.s_Accept;
  to.n_Referer = from.n_Referer;
  to.s_Referer = from.s_Referer;
  to.s_AccLanguage = from.s_AccLanguage;
  to.b_useproxy = from.b_useproxy;
  to.s_proxyname = from.s_proxyname;
  to.n_WaitTime = from.n_WaitTime;
  to.n_Wait_HTML = from.n_Wait_HTML;
  to.n_Wait_CGI = from.n_Wait_CGI;
  to.b_FileSizeDown = from.b_FileSizeDown;
  to.b_UpperSize = from.b_UpperSize;
  to.b_BottomSize = from.b_BottomSize;
  to.n_UpperSize = from.n_UpperSize;
  to.n_BottomSize = from.n_BottomSize;
  to.b_AutoReget = from.b_AutoReget;
  to.n_RegetSecond = from.n_RegetSecond;
  to.b_ExitWindows = from.b_ExitWindows;
  to.b_SoundWave = from.b_SoundWave;
  to.s_WaveFile = from.s_WaveFile;
  to.b_ShowMessage = from.b_ShowMessage;
  to.b_AutoTimer = from.b_AutoTimer;
  to.nAutoStartTime = from.nAutoStartTime;
  to.b_Auth = from.b_Auth;
  to.s_AuthName = from.s_AuthName;
  to.s_AuthUser = from.s_AuthUser;
  to.s_AuthPass = from.s_AuthPass;
  to.authScope = from.authScope;
  to.b_errorlog = from.b_errorlog;
  to.b_htmllog = from.b_htmllog;
  to.s_LogName = from.s_LogName;
  to.s_ErrorLogName = from.s_ErrorLogName;
  to.b_log_exe_dir = from.b_log_exe_dir;
  to.b_log_save_dir = from.b_log_save_dir;
  to.s_last_htmllog = from.s_last_htmllog;
  to.s_HPTitle = from.s_HPTitle;
  to.n_HPTitleType = from.n_HPTitleType;
  to.b_MakeTitleDir = from.b_MakeTitleDir;
  to.b_SendCookie = from.b_SendCookie;
  to.s_Cookie_URL = from.s_Cookie_URL;
  to.b_Cookie_Data = from.b_Cookie_Data;
  to.b_NoCertCheck = from.b_NoCertCheck;
  to.b_Compress = from.b_Compress;
}

}  // namespace

void Settings::ResetCrawlOptions() {
  const Settings defaults;
  // Moved out before the assignment overwrites it with the default empty string, then moved back,
  // so this reset keeps the save directory.
  std::string directory = std::move(s_Directory);
  AssignCrawlOptions(*this, defaults);
  s_Directory = std::move(directory);
  l_PastSaveDir.clear();
  l_UserAgentList.clear();
}

void Settings::ResetSettings() {
  ResetCrawlOptions();
  // Unlike ResetCrawlOptions, the full reset does not keep the old directory; it points it at the
  // program directory.
  s_Directory = programDir;

  const Settings defaults;
  // Group B is not part of AssignCrawlOptions, so its flags are listed here and its lists are
  // emptied one by one.
  b_ReplaceURL = defaults.b_ReplaceURL;
  b_AcceptURL = defaults.b_AcceptURL;
  b_IgnoreURL = defaults.b_IgnoreURL;
  b_ShowIgnore = defaults.b_ShowIgnore;
  b_OnlyAccept = defaults.b_OnlyAccept;
  b_CM_Delete = defaults.b_CM_Delete;
  l_ReplaceURL.clear();
  l_AcceptList.clear();
  l_BanList.clear();
  l_CM_Del.clear();

  // The screen is asked now, not at construction, so a reset after the
  // display changed still centres the window on it.
  const ScreenSize screen = screenSize ? screenSize() : ScreenSize{};
  // A null callback falls back to ScreenSize{}, 1024 by 768, giving x = (1024 − 530) / 2 = 247 and
  // y = (768 − 360) / 2 = 204. A screen smaller than the window gives a negative position.
  n_x_pos = (screen.width - kDefaultWindowWidth) / 2;
  n_y_pos = (screen.height - kDefaultWindowHeight) / 2;
  n_x_size = kDefaultWindowWidth;
  n_y_size = kDefaultWindowHeight;
  // The window also leaves the maximised state, and quiet mode is switched off.
  b_Maxmized = 0;
  quietMode = 0;
}

void Settings::CopyCrawlOptionsFrom(const Settings& other) {
  // Copying from itself returns at once without touching any field.
  if (&other == this) return;
  AssignCrawlOptions(*this, other);
}
