// Character references in attribute values: decoding them before a value
// is used as a URL, and escaping a new value so that it can be written back
// between the quotes (or without the quotes) it had.
//
// A browser decodes "&amp;", "&#38;" and "&#x26;" in an attribute value
// before it resolves the value as a URL, so "page?a=1&amp;b=2" asks for
// "page?a=1&b=2". Named references are decoded for the names that turn up
// in links (amp, lt, gt, quot, apos, nbsp and the punctuation names such as
// sol, colon, num, quest, equals, percnt); other names are kept as written.
// As in a browser, "&amp" without ";" is decoded only where the next
// character is not "=" (so "?a=1&amp=2" keeps its parameter name), and
// unknown names are left alone. A reference to a character outside ASCII
// becomes its UTF-8 bytes percent-encoded, which is what a browser sends;
// a reference to 0, a surrogate or a value past U+10FFFF stands for
// U+FFFD. Code page 932 bytes outside references pass through unchanged.
//
// Pure functions; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "web/tag_attributes.h"

std::string DecodeCharacterReferences(std::string_view value);

// Appends the character `codePoint` as it goes into a URL: ASCII as itself,
// anything else as its UTF-8 bytes percent-encoded; 0, surrogates and values
// past U+10FFFF as U+FFFD.
void AppendUrlCodePoint(std::string& out, uint32_t codePoint);

// `value` ready to be written back as an attribute value quoted with
// `quote`: "&" always becomes "&amp;"; in a double-quoted value '"' becomes
// "&quot;", in a single-quoted one "'" becomes "&#39;"; an unquoted value
// has every byte that would end it or change how it is read (blanks, ">",
// quotes, "=", "<", "`") written as a numeric reference. Decoding the
// result with DecodeCharacterReferences gives `value` back.
std::string EncodeAttributeValue(std::string_view value, AttributeQuote quote);
