// Settings records with every field away from its default, for tests that
// must notice a field that is missed.
#pragma once

#include "settings/settings.h"

// Every group-A field away from its default.
inline void ChangeCrawlOptions(Settings& s) {
  // onePageOnly and authScope are run-time fields absent from the profile text, so the settings
  // tests check them directly.
  s.onePageOnly = 1;
  s.b_else_src = 0;
  s.b_else_href = 1;
  s.b_query_src = 1;
  s.b_query_href = 1;
  s.b_updir_src = 0;
  s.b_updir_href = 1;
  s.s_Directory = "/data/mirror/";
  s.l_PastSaveDir = {"/data/a/", "/data/b/"};
  s.n_DownDepth = 0;
  s.n_Depth = 3;
  s.s_DefaultPage = "default.htm";
  s.n_RetryCnt = 7;
  s.b_SavedFrom = 1;
  s.b_UpdateFile = 1;
  s.n_RewriteHTML = 2;
  s.b_DisableReadMeta = 1;
  s.b_DontConvPercent = 1;
  s.b_GetRedirect = 0;
  s.b_blog_calendar = 0;
  s.s_UserAgent = "Agent/1.0";
  s.b_UARandom = 1;
  s.l_UserAgentList = {"Agent/1.0", "Agent/2.0"};
  s.s_Accept = "*/*";
  s.n_Referer = 2;
  s.s_Referer = "http://ref.example/";
  s.s_AccLanguage = "en";
  s.b_useproxy = 1;
  s.s_proxyname = "proxy:8080";
  s.n_WaitTime = 1;
  s.n_Wait_HTML = 2;
  s.n_Wait_CGI = 3;
  s.b_FileSizeDown = 1;
  s.b_UpperSize = 0;
  s.b_BottomSize = 1;
  s.n_UpperSize = 5;
  s.n_BottomSize = 6;
  s.b_AutoReget = 0;
  s.n_RegetSecond = 99;
  s.b_ExitWindows = 1;
  s.b_SoundWave = 1;
  s.s_WaveFile = "/snd/done.wav";
  s.b_ShowMessage = 1;
  s.b_AutoTimer = 1;
  // Any value other than the default 16777216 serves, since the tests compare round-tripped text.
  s.nAutoStartTime = 0x0105;
  s.b_Auth = 1;
  s.s_AuthName = "realm";
  s.s_AuthUser = "user";
  // Scrambled in the file, so a round trip exercises the scrambling in both directions.
  s.s_AuthPass = "secret";
  s.authScope = "http://auth.example/";
  s.b_errorlog = 0;
  s.b_htmllog = 0;
  s.s_LogName = "h.html";
  s.s_ErrorLogName = "e.txt";
  s.b_log_exe_dir = 0;
  s.b_log_save_dir = 0;
  s.s_last_htmllog = "/data/h.html";
  s.s_HPTitle = "title";
  s.n_HPTitleType = 2;
  s.b_MakeTitleDir = 0;
  s.b_SendCookie = 1;
  s.s_Cookie_URL = "http://c.example/";
  // A string field despite its b_ prefix.
  s.b_Cookie_Data = "k=v";
}

// Every group-B and group-C field away from its default.
inline void ChangeOtherGroups(Settings& s) {
  s.b_ReplaceURL = 1;
  s.l_ReplaceURL = {"a", "b"};
  s.b_AcceptURL = 1;
  s.b_IgnoreURL = 0;
  s.l_AcceptList = {"*.html"};
  s.l_BanList = {"*.zip"};
  s.b_ShowIgnore = 0;
  s.b_OnlyAccept = 1;
  s.b_CM_Delete = 0;
  s.l_CM_Del = {"x;a;1;b;1;0;0;"};
  s.l_ini_list = {"a.ini/A", "b.ini/B"};
  s.n_select_ini = 1;
  s.s_Tab_URL = "http://site.example/";
  // ResetSettings copies programDir into s_Directory, which the settings tests check with this
  // value.
  s.programDir = "/opt/daveriv/";
  s.n_x_pos = 1;
  s.n_y_pos = 2;
  s.n_x_size = 3;
  s.n_y_size = 4;
  s.b_Maxmized = 1;
  // quietMode is group C: ResetSettings clears it but ResetCrawlOptions and CopyCrawlOptionsFrom
  // leave it.
  s.quietMode = 1;
}

// Copies exactly the fields ChangeOtherGroups sets, so a test can build an expected record with
// group A from one record and groups B and C from another. A field added to one of these two
// helpers has to be added to the other, or the comparisons will miss it.
inline void CopyOtherGroups(Settings& to, const Settings& from) {
  to.b_ReplaceURL = from.b_ReplaceURL;
  to.l_ReplaceURL = from.l_ReplaceURL;
  to.b_AcceptURL = from.b_AcceptURL;
  to.b_IgnoreURL = from.b_IgnoreURL;
  to.l_AcceptList = from.l_AcceptList;
  to.l_BanList = from.l_BanList;
  to.b_ShowIgnore = from.b_ShowIgnore;
  to.b_OnlyAccept = from.b_OnlyAccept;
  to.b_CM_Delete = from.b_CM_Delete;
  to.l_CM_Del = from.l_CM_Del;
  to.l_ini_list = from.l_ini_list;
  to.n_select_ini = from.n_select_ini;
  to.s_Tab_URL = from.s_Tab_URL;
  to.programDir = from.programDir;
  to.n_x_pos = from.n_x_pos;
  to.n_y_pos = from.n_y_pos;
  to.n_x_size = from.n_x_size;
  to.n_y_size = from.n_y_size;
  to.b_Maxmized = from.b_Maxmized;
  to.quietMode = from.quietMode;
}
