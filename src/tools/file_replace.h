// Replacing the contents of a file the user already has (a history log, a
// saved page) without risking it: the new bytes go to a temporary file that
// is renamed over the old one, so a full disk or a crash leaves the old file
// whole. A symbolic link is written through in place instead, so the link
// stays a link and its target gets the new contents.
#pragma once

#include <string_view>

// `path` is an internal (code page 932) path. False when nothing could be
// written; the file is then unchanged (for a link, as far as the system
// allows).
bool ReplaceFileContents(std::string_view path, std::string_view data);
