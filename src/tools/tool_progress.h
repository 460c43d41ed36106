// How a long-running tool lets its caller keep a window alive and stop it.
//
// The tools run on the calling thread (the GUI thread for the dialogs, the
// main thread for the command line). Between steps they call the callback
// with the path they have just handled; the callback may process pending
// window events and returns false to ask the tool to stop as soon as it can.
// An empty callback means "never stop".
#pragma once

#include <functional>
#include <string_view>

using ToolProgress = std::function<bool(std::string_view currentPath)>;

// True when the tool may go on (no callback, or the callback said so).
inline bool ContinueTool(const ToolProgress& progress, std::string_view currentPath) {
  return !progress || progress(currentPath);
}
