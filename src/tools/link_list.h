// The link viewer's work: runs the crawler's own page scanner over one
// local file, against a throw-away crawl job that resolves links relative to
// the file's own location, and lists the links it would queue.
//
// Runs on the calling thread; the file is only read. Paths are internal
// (code page 932) strings with "/" separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The stored file a typed or pasted path names: ".cgi?" as ".cgi_", then the
// local-name rules ("?" as "_", percent escapes decoded, white space and
// line breaks dropped), and a relative path taken from the current
// directory.
std::string LinkViewerFilePath(std::string_view typedPath);

enum class LinkListResult {
  kListed,       // `urls` holds the links (possibly none)
  kInvalidFile,  // nothing readable at the path; `urls` is untouched
};

// Reads the file (after LinkViewerFilePath), processes it as the crawl would
// with the default settings of `programDir` plus every link category
// switched on, and fills `urls` with the queued links in queue order (the
// crawl puts each found link at the front, so the last one found comes
// first), each listed once.
LinkListResult ListFileLinks(std::string_view typedPath, std::string_view programDir,
                             std::vector<std::string>& urls);

// One link per line, each ended with CR LF.
std::string FormatLinkList(const std::vector<std::string>& urls);
