// The URL editor's line commands as pure functions on code page 932 text.
// Every command splits the text into lines (at LF; CR removed, spaces
// trimmed at both ends, empty lines dropped) and joins the kept lines with
// "\r\n" after each one, the last one too.
//
// Pure; thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::string JoinLinesCrlf(const std::vector<std::string>& lines);

// Split and join: blank lines (and lines of spaces) disappear and every line
// loses its surrounding spaces; tabs are kept.
std::string DeleteBlankLines(std::string_view text);

// Later copies of a line (byte-for-byte, case-sensitive) are removed; the
// first occurrence keeps its place.
std::string DeleteRepeatedLines(std::string_view text);

// Ascending order by bytes with A-Z folded to lower case, each line compared
// together with its "\r\n"; of lines that compare equal only the first is
// kept.
std::string SortLines(std::string_view text);

// Paths of saved files back into URLs: "\" becomes "/" (double-byte
// characters stepped over), lines without "." and lines with a double quote
// anywhere but at the start are dropped, and each remaining line goes
// through LocalPathToUrl.
std::string ConvertPathsToUrls(std::string_view text);
