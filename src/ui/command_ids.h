// The main window's command ids (menu items and toolbar buttons) and the
// rule that greys them out by the engine's UI state.
//
// Pure; thread-safe.
#pragma once

namespace cmd {

// Menu items.
inline constexpr int kSaveList = 32775;
inline constexpr int kOpenList = 32776;
inline constexpr int kExit = 32771;
inline constexpr int kFetchSettings = 32850;
inline constexpr int kUrlFilter = 32788;
inline constexpr int kUrlReplace = 32822;
inline constexpr int kAdRules = 32823;
inline constexpr int kStart = 32817;
inline constexpr int kStop = 32818;
inline constexpr int kResume = 32819;
inline constexpr int kOnePage = 32840;
inline constexpr int kDownloadExcluded = 32854;
inline constexpr int kSkip = 32820;
inline constexpr int kReget = 32821;
inline constexpr int kShowHistory = 32833;
inline constexpr int kRepairHistory = 32780;
inline constexpr int kReferenceHtml = 32802;
inline constexpr int kLinkViewer = 32778;
inline constexpr int kLocalAdRemoval = 32830;
inline constexpr int kVersion = 32772;

// Toolbar buttons.
inline constexpr int kTbFetchSettings = 32851;
inline constexpr int kTbUrlFilter = 32806;
inline constexpr int kTbUrlReplace = 32815;
inline constexpr int kTbAdRules = 32814;
inline constexpr int kTbStart = 32809;
inline constexpr int kTbStop = 32810;
inline constexpr int kTbResume = 32811;
inline constexpr int kTbOnePage = 32839;
inline constexpr int kTbReget = 32813;
inline constexpr int kTbSkip = 32812;
inline constexpr int kTbShowHistory = 32832;

}  // namespace cmd

// The five command flags a UI state gives.
struct CommandFlags {
  bool canStart = false;
  bool canStop = false;
  bool canResume = false;
  bool canSkip = false;
  bool canReget = false;
};

// 3 (running) allows stop, skip and re-get; every other state allows start;
// 9 (stopped, or a list file opened) also allows resume.
CommandFlags FlagsForUiState(int uiState);

// Whether command `id` is enabled in `uiState`; `excludedListed` says the
// excluded-links text is not empty. Commands not governed by the state are
// always enabled.
bool IsCommandEnabled(int id, int uiState, bool excludedListed);
