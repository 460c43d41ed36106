// Character-set conversion between the encodings Daveriv meets on the web
// and on disk. The only place that talks to iconv is charset.cpp.
//
// Thread-safe: every call opens its own conversion descriptor.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Encoding {
  Cp932,  // Windows code page 932 (Shift_JIS with NEC and IBM extensions)
  EucJp,
  Iso2022Jp,  // "JIS"
  Utf8,
};

// Strict conversion: false (and `out` unspecified) when a byte does not
// decode in `from` or a character has no form in `to`. Empty input gives an
// empty output and true.
bool ConvertEncoding(std::string_view in, Encoding from, Encoding to, std::string& out);

// Lenient conversion: a byte that does not decode, and a character that `to`
// cannot hold, are copied to the output unchanged, so nothing is lost and the
// same input always gives the same output.
std::string ConvertEncodingLenient(std::string_view in, Encoding from, Encoding to);

// True when `text` is well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view text);

// True when every byte is below 0x80: the same text in code page 932 and
// UTF-8, so no conversion is needed.
bool IsAscii(std::string_view text);

}  // namespace platform
