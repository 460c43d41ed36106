/*
 * Maps the crawler's UI state and a command id to whether that menu or toolbar command is enabled,
 * menu and toolbar twins sharing one rule.
 */
#include "ui/command_ids.h"

#include "engine/crawl_view.h"

CommandFlags FlagsForUiState(int uiState) {
  CommandFlags flags;
  const bool running = uiState == UI_RUNNING;
  flags.canStart = !running;
  flags.canStop = running;
  // Resume only from the stopped state, not from any other non-running state.
  flags.canResume = uiState == UI_STOPPED;
  flags.canSkip = running;
  flags.canReget = running;
  return flags;
}

bool IsCommandEnabled(int id, int uiState, bool excludedListed) {
  const CommandFlags flags = FlagsForUiState(uiState);
  switch (id) {
    case cmd::kSaveList:
      return uiState == UI_STOPPED;
    case cmd::kOpenList:
      return uiState != UI_RUNNING;
    case cmd::kStart:
    case cmd::kOnePage:
    case cmd::kTbStart:
    case cmd::kTbOnePage:
      return flags.canStart;
    case cmd::kStop:
    case cmd::kTbStop:
      return flags.canStop;
    case cmd::kResume:
    case cmd::kTbResume:
      return flags.canResume;
    case cmd::kSkip:
    case cmd::kTbSkip:
      return flags.canSkip;
    case cmd::kReget:
    case cmd::kTbReget:
      return flags.canReget;
    case cmd::kDownloadExcluded:
      // Needs both a startable state and at least one excluded entry listed.
      return flags.canStart && excludedListed;
    // Ids not handled above, such as kTbFetchSettings, are always enabled.
    default:
      return true;
  }
}
