// Small string utilities on multibyte (code page 932) text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "*" any run, "?" exactly one character, others exact bytes; whole text.
bool WildcardMatch(std::string_view pattern, std::string_view text);

// Returns the text up to the first ";" and removes it and the ";" from
// `text`; without ";" returns the whole text and empties it.
std::string TakeField(std::string& text);
// Splits at LF; pieces trimmed of spaces, CR and LF removed, empty dropped.
std::vector<std::string> SplitLines(std::string_view text);
// The text after the first start marker up to the next end marker, markers
// compared with ASCII letters folded; empty if either is missing.
std::string TextBetween(std::string_view text, std::string_view start, std::string_view end);
bool ListContains(std::string_view s, const std::vector<std::string>& list);
std::string UrlDirectory(std::string_view url);    // through the last "/"
std::string PathDirectory(std::string_view path);  // through the last "/"
// Occurrences of a single-byte character, stepping over double-byte ones.
int CountChar(char ch, std::string_view s);
// A pseudo-random value in the closed range between a and b.
int RandomBetween(int a, int b);
std::string Base64Encode(std::string_view bytes);
std::string IntToString(int value);
int StringToInt(std::string_view text);  // as atoi
// Binary search in an ascending list (ASCII-folded byte comparison): -1 when
// the key is found, else the index at which to insert it.
int FindInSortedList(const std::vector<std::string>& list, std::string_view key);

// ASCII-only case folding and comparisons used across the code base.
inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Position of `needle` in `hay` from `from`, ASCII letters folded; npos if none.
size_t FindFolded(std::string_view hay, std::string_view needle, size_t from = 0);
std::string ReplaceAllExact(std::string_view text, std::string_view find, std::string_view replacement);
