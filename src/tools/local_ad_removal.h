// Local advertising removal: applies the advertising-removal rules to pages
// already saved on disk. The saved tree keeps each server in a directory
// named after it, so a rule's server fragment is looked for in the
// directory path of each file instead of a server name.
//
// Runs on the calling thread; `progress` is called after each directory
// entry and each rewritten file and may stop the run. Paths and patterns are
// internal (code page 932) strings with "/" separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/tool_progress.h"

struct LocalAdRemovalCounts {
  int filesChanged = 0;   // rewritten with blocks removed
  int filesSkipped = 0;   // could not be read; left untouched
  int writeFailures = 0;  // could not be written; left as they were
};

enum class LocalAdRemovalResult {
  kDone,
  kDirectoryMissing,  // not a directory, or it cannot be listed
  kPatternEmpty,
  kCancelled,  // progress asked to stop; the files handled so far stay changed
};

// The checks the run makes before it touches anything, so a dialog can
// report them before asking for confirmation.
LocalAdRemovalResult CheckLocalAdRemoval(std::string_view directory, std::string_view pattern);

// For each rule in list order, over the whole tree below `directory`
// (subdirectories first, in listing order, each directory once even when
// symbolic links lead to it again): every plain file whose name matches
// `pattern` in a directory whose path (ending in "/") holds the rule's server
// fragment is read, edited exactly as a page is during a crawl, and written
// back when the rule changed it. A file that cannot be read is skipped.
LocalAdRemovalResult RemoveLocalAds(std::string_view directory, std::string_view pattern,
                                    const std::vector<std::string>& rules,
                                    LocalAdRemovalCounts& counts, const ToolProgress& progress);
