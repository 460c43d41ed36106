// Path helpers shared by the tools. Paths are internal (code page 932)
// strings with "/" separators.
#pragma once

#include <string>
#include <string_view>

// A relative path made absolute against the process's current directory,
// so that the links and page URLs a tool writes name the file from
// anywhere. An absolute or empty path is returned as it is; when the current
// directory cannot be read the path is returned unchanged.
std::string AbsoluteLocalPath(std::string_view path);

// The directory with a "/" after it unless it already ends in one.
std::string WithTrailingSlash(std::string_view directory);
