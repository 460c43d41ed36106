// File-name patterns of the tools ("index.*htm*", "*.*"), matched the way a
// directory listing on this system matches them: fnmatch(3) on the names as
// they are stored on disk, so "*" and "?" step over whole characters and
// "[...]" classes work. Matching ignores case, and a final ".*" also matches
// a name without any dot ("*.*" is every file), as users of such patterns
// expect.
#pragma once

#include <string_view>

// `pattern` and `name` are internal (code page 932) strings; `name` is one
// directory entry, without any "/". Thread-safe.
bool MatchNamePattern(std::string_view pattern, std::string_view name);
