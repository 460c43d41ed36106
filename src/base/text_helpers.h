// Small string utilities on multibyte (code page 932) text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "*" any run, "?" exactly one byte, others exact bytes (case-sensitive);
// the whole text must match. Runs in O(pattern * text) at worst.
bool WildcardMatch(std::string_view pattern, std::string_view text);

// Returns the text up to the first ";" and removes it and the ";" from
// `text`; without ";" returns the whole text and empties it.
std::string TakeField(std::string& text);
// Splits at LF; each piece loses its CR bytes and is then trimmed of spaces
// at both ends; empty pieces are dropped.
std::vector<std::string> SplitLines(std::string_view text);
// The text after the first start marker up to the next end marker, markers
// compared with ASCII letters folded; empty if either is missing.
std::string TextBetween(std::string_view text, std::string_view start, std::string_view end);
// Exact, case-sensitive membership; an empty string is never contained.
bool ListContains(std::string_view s, const std::vector<std::string>& list);
std::string UrlDirectory(std::string_view url);    // through the last "/"; empty if none
std::string PathDirectory(std::string_view path);  // through the last "/"; empty if none
// Every run of "/" shortened to one ("/" is never part of a double-byte
// character, so bytes are compared).
std::string CollapseSlashes(std::string_view path);
// The first byte at or after `from` that is one of `set`'s, npos when none:
// find_first_of in one pass with a table, where the standard one searches
// the set once for every byte of the text.
size_t FindAnyByte(std::string_view text, std::string_view set, size_t from = 0);
// A name that stays inside the directory it is put in: not empty, not "."
// or "..", and no "/", ":" (a drive or another absolute form) or NUL.
bool IsPlainFileName(std::string_view name);
// Occurrences of a single-byte character, stepping over double-byte ones.
int CountChar(char ch, std::string_view s);
// A pseudo-random value in the closed range between a and b (either order);
// a when a == b. Thread-safe (one generator per thread).
int RandomBetween(int a, int b);
// RFC 4648 alphabet with "=" padding; bytes taken as unsigned.
std::string Base64Encode(std::string_view bytes);
std::string IntToString(int value);
// As atoi: optional white space (" \t\n\v\f\r") and sign, then the digits up to
// the first other character; 0 without digits. Out-of-range values
// saturate at the type's limits instead of overflowing.
int StringToInt(std::string_view text);
long long StringToInt64(std::string_view text);
// Binary search in an ascending list (ASCII-folded comparison of unsigned
// bytes): -1 when the key is found, else the index at which to insert it.
// The comparison runs over the whole of both strings, and a string sorts
// after each of its prefixes, so "http://a/" does not hide "http://a/x".
int FindInSortedList(const std::vector<std::string>& list, std::string_view key);

// ASCII-only case folding and comparisons used across the code base.
inline char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// Position of `needle` in `hay` from `from`, ASCII letters folded; npos if
// none. Every byte position is a candidate (no double-byte stepping); an
// empty needle is found at `from`.
size_t FindFolded(std::string_view hay, std::string_view needle, size_t from = 0);
// Every exact (case-sensitive) occurrence replaced, left to right, the
// search resuming after each replacement; an empty `find` changes nothing.
std::string ReplaceAllExact(std::string_view text, std::string_view find,
                            std::string_view replacement);
