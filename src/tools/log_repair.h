// The history-log repair: removes the lines of a history log whose linked
// file no longer exists, and every line whose link is repeated further
// down (the last line for a file survives).
//
// Runs on the calling thread; `progress` is called after each examined line
// and may stop the repair (then the file is left as it was). Paths are
// internal (code page 932) strings with "/" separators.
#pragma once

#include <string>
#include <string_view>

#include "tools/tool_progress.h"

struct LogRepairCounts {
  int missingRemoved = 0;     // lines whose file is gone
  int duplicatesRemoved = 0;  // earlier lines of a file linked again below
};

// The walk over the log's text. A line is the text up to and including the
// next CR LF; text after the last CR LF is not examined. A line's link is the
// text between the first two double quotes after its first "href" (letters
// in any case); a line without one stays. A link starting with "/" is an
// absolute path, any other is taken below `logDir` (ending in "/", or empty
// for the current directory). Links are compared byte for byte, as file
// names are on this system. Returns false, with `text` partly edited, when
// `progress` stopped the walk.
bool RepairHistoryText(std::string& text, std::string_view logDir, LogRepairCounts& counts,
                       const ToolProgress& progress);

enum class LogRepairResult {
  kRepaired,     // the whole walk ran; the file holds the result
  kFileMissing,  // nothing at `path`
  kReadFailed,   // the file could not be read; it is untouched
  kWriteFailed,  // the result could not be written; the file is untouched
  kCancelled,    // progress stopped the walk; the file is untouched
};

// Reads the file, runs the walk and only then replaces the file (through a
// temporary, so a failed write keeps the old log). An unchanged log is not
// rewritten.
LogRepairResult RepairHistoryLog(std::string_view path, LogRepairCounts& counts,
                                 const ToolProgress& progress);
