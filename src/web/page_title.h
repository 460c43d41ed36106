// A page's title for the history log, the title folders and the reference
// index, with a fallback made from the URL or path.
//
// Works on raw page bytes: any byte string gives a defined result. Pure
// functions; thread-safe (the UTF-8 conversion opens its own converter).
#pragma once

#include <string>
#include <string_view>

// The text of the first <title> element: trimmed, converted from EUC-JP or
// JIS, escapes decoded, converted from UTF-8 when the head mentions "utf-8",
// cut at an inner "</", "." trimmed from both ends; FallbackTitle(fallback)
// when that leaves nothing. At most 50 bytes, cut before a double-byte
// character that would not fit whole.
std::string ExtractTitle(std::string_view page, std::string_view fallback);

// A name made from a URL or path ("\" read as "/"): the user directory after
// "~", else the last directory's name (the host for "http://host/"), else
// the text unchanged.
std::string FallbackTitle(std::string_view urlOrPath);
