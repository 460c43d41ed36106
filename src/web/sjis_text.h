// Byte-level helpers for code page 932 text, shared by the URL, path,
// character-set and title code of this layer.
//
// Double-byte characters are recognised by the code page's real byte ranges
// (first byte 0x81-0x9F or 0xE0-0xFC, second byte 0x40-0xFC except 0x7F); a
// lead byte at the very end of a string, or before a byte that cannot be a
// second byte, stands alone. Half-width katakana are single bytes. Searches for ASCII characters
// that can also be a trail byte
// ("\", "|", "~", letters) must step over whole characters, or a name such as
// 表 (0x95 0x5C) or ポ (0x83 0x7C) would be torn apart.
//
// Pure functions on values; thread-safe. No function reads outside the
// string it is given.
#pragma once

#include <string>
#include <string_view>

namespace web {

inline bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
inline bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Length in bytes (1 or 2) of the character that starts at `i` (< size). A
// lead byte not followed by a possible second byte stands alone, so broken
// text never hides the "<" or "/" after it.
inline size_t CharLength(std::string_view s, size_t i) {
  return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
          IsTrailByte(static_cast<unsigned char>(s[i + 1])))
             ? 2
             : 1;
}

// Position of the single-byte character `ch` at or after `from` (a character
// boundary), never matching the second byte of a double-byte character.
size_t FindSingleChar(std::string_view s, char ch, size_t from = 0);
inline bool ContainsSingleChar(std::string_view s, char ch) {
  return FindSingleChar(s, ch) != std::string_view::npos;
}
// Every single-byte `ch` replaced by `with` (which may be longer).
void ReplaceSingleChar(std::string& s, char ch, std::string_view with);
// Every byte that occurs in `chars` removed (meant for control characters,
// which are never a trail byte).
void RemoveBytes(std::string& s, std::string_view chars);

// Space, TAB, LF, VT, FF and CR at both ends removed.
void TrimWhite(std::string& s);
// `ch` removed from both ends.
void TrimChar(std::string& s, char ch);
// ASCII letters of single-byte characters folded to lower case.
std::string FoldedCopy(std::string_view s);

inline bool Contains(std::string_view s, std::string_view needle) {
  return s.find(needle) != std::string_view::npos;
}
// Every occurrence of `find` (non-empty), left to right, not overlapping.
// `with` must not be part of `s`.
void ReplaceAllIn(std::string& s, std::string_view find, std::string_view with);

// The page processor's text search on a string: from the character boundary
// `from` up to the exclusive `limit` (clamped to the size), ASCII letters
// compared without case, a double-byte character only as the identical pair
// of bytes. Candidates are taken at character boundaries only, and a match
// lies wholly inside [from, limit). npos when there is none.
size_t FindText(std::string_view hay, std::string_view needle, size_t from = 0,
                size_t limit = std::string_view::npos);

}  // namespace web
