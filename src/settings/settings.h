// Every option of the current profile, the profile list, the URL editor's
// text and the main window's placement, in one record.
//
// The crawl job owns the one live instance. No lock protects it: the UI
// thread writes it (dialogs, profile commands, the start timer's latch), the
// worker reads each value at its point of use and writes only `authScope`.
//
// Flags are ints holding 0 or 1, as the files and dialogs use them. Strings
// are code page 932 bytes.
#pragma once

#include <functional>
#include <string>
#include <vector>

using StringList = std::vector<std::string>;

struct ScreenSize {
  int width = 1024;
  int height = 768;
};

struct Settings {
  // ---- Group A: crawl options (the settings dialog edits a copy) ----------
  int onePageOnly = 0;  // run-time member of the crawl, not stored
  int b_else_src = 1;
  int b_else_href = 0;
  int b_query_src = 0;
  int b_query_href = 0;
  int b_updir_src = 1;
  int b_updir_href = 0;
  std::string s_Directory;
  StringList l_PastSaveDir;
  int n_DownDepth = 1;
  int n_Depth = 10;
  std::string s_DefaultPage = "index.html";
  int n_RetryCnt = 3;
  int b_SavedFrom = 0;
  int b_UpdateFile = 0;
  int n_RewriteHTML = 0;
  int b_DisableReadMeta = 0;
  int b_DontConvPercent = 0;
  int b_GetRedirect = 1;
  int b_blog_calendar = 1;
  std::string s_UserAgent = "Mozilla/4.7 [ja] (Win98; I)";
  int b_UARandom = 0;
  StringList l_UserAgentList;
  std::string s_Accept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, image/png, */*";
  int n_Referer = 1;
  std::string s_Referer;
  std::string s_AccLanguage = "ja, en";
  int b_useproxy = 0;
  std::string s_proxyname;
  int n_WaitTime = 400;
  int n_Wait_HTML = 600;
  int n_Wait_CGI = 800;
  int b_FileSizeDown = 0;
  int b_UpperSize = 1;
  int b_BottomSize = 0;
  int n_UpperSize = 10000000;
  int n_BottomSize = 0;
  int b_AutoReget = 1;
  int n_RegetSecond = 50;
  int b_ExitWindows = 0;
  int b_SoundWave = 0;
  std::string s_WaveFile;
  int b_ShowMessage = 0;
  int b_AutoTimer = 0;
  int nAutoStartTime = 16777216;
  int b_Auth = 0;
  std::string s_AuthName;
  std::string s_AuthUser;
  std::string s_AuthPass;  // plain in memory; XOR 0x01 per byte in the file
  std::string authScope;   // run-time member of the crawl, not stored
  int b_errorlog = 1;
  int b_htmllog = 1;
  std::string s_LogName = "Log.html";
  std::string s_ErrorLogName = "Error.log.txt";
  int b_log_exe_dir = 1;
  int b_log_save_dir = 1;
  std::string s_last_htmllog;
  std::string s_HPTitle;
  int n_HPTitleType = 0;
  int b_MakeTitleDir = 1;
  int b_SendCookie = 0;
  std::string s_Cookie_URL = "http://";
  std::string b_Cookie_Data;  // a string despite its prefix
  int b_NoCertCheck = 0;      // https: accept any certificate
  int b_Compress = 1;         // ask servers for compressed transfers

  // ---- Group B: rule switches and lists (the rule editors edit in place) --
  int b_ReplaceURL = 0;
  StringList l_ReplaceURL;  // pairs: find, replacement
  int b_AcceptURL = 0;
  int b_IgnoreURL = 1;
  StringList l_AcceptList;
  StringList l_BanList;
  int b_ShowIgnore = 1;
  int b_OnlyAccept = 0;
  int b_CM_Delete = 1;
  StringList l_CM_Del;

  // ---- Group C: profile and window state ----------------------------------
  StringList l_ini_list;
  int n_select_ini = 0;
  std::string s_Tab_URL = "http://";
  std::string programDir;  // not stored; ends in "/"
  int n_x_pos = 0;
  int n_y_pos = 0;
  int n_x_size = 530;
  int n_y_size = 360;
  int b_Maxmized = 0;
  int quietMode = 0;  // run-time member of the crawl, not stored

  // Where ResetSettings takes the screen size from when it centres the
  // default window; the desktop program points it at the real screen.
  std::function<ScreenSize()> screenSize = [] { return ScreenSize{}; };

  // Every group-A field to its default except s_Directory; empties
  // l_PastSaveDir and l_UserAgentList.
  void ResetCrawlOptions();
  // ResetCrawlOptions, s_Directory := programDir, group B flags to their
  // defaults and its lists emptied, window placement centred, quietMode 0.
  void ResetSettings();
  // Field-by-field copy of group A from `other`.
  void CopyCrawlOptionsFrom(const Settings& other);
};
