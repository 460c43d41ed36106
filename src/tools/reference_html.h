// The reference HTML builder: searches a directory tree for files whose
// names match a list of patterns and writes one HTML page that links to
// each of them, in the history log's line format, so a mirrored tree gets a
// clickable index of its entry pages.
//
// Runs on the calling thread; `progress` is called between steps and may
// stop the search (then nothing is written). Paths are internal (code page
// 932) strings with "/" separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/tool_progress.h"

// The usual names of entry pages, in the order the add button appends them.
const std::vector<std::string>& DefaultIndexPatterns();

// `text` (one pattern per line) with every default pattern that is not
// already one of its lines appended as a line of its own, each ended with
// `eol`. A last line without an end gets `eol` first, so a pattern is never
// glued onto the user's text.
std::string AppendDefaultIndexPatterns(std::string_view text, std::string_view eol);

enum class ReferenceHtmlResult {
  kWritten,           // the index file was written; see outputPath
  kDirectoryMissing,  // not a directory, or it cannot be listed
  kWriteFailed,       // the search ran but the file could not be written
  kCancelled,         // progress asked to stop; nothing was written
};

// The sorted index lines (FormatHistoryLine, with the file path also as the
// page URL and the searched directory as the log directory) of the files
// below `topDir` (ending in "/") that match `patterns`. Patterns are tried in
// order in each directory. With `prune`, the first match in a directory is
// its only contribution and its subdirectories are not searched. Each
// directory is searched once even when symbolic links lead to it again.
// False when `progress` stopped the search.
bool CollectReferenceLines(const std::string& topDir, const std::vector<std::string>& patterns,
                           bool prune, std::vector<std::string>& lines,
                           const ToolProgress& progress);

// The whole builder: checks the directory (a relative one is taken from the
// current directory), collects the lines and writes history header, lines
// and footer to "Log.html" in it, or "Log1.html", "Log2.html" ... when that
// name is taken. `outputPath` receives the name written (or chosen, when the
// write failed).
ReferenceHtmlResult BuildReferenceHtml(std::string_view directory,
                                       const std::vector<std::string>& patterns, bool prune,
                                       std::string& outputPath, const ToolProgress& progress);
