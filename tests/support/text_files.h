// Reading test files and writing expected Japanese text as the program
// keeps it (code page 932).
#pragma once

#include <string>
#include <string_view>

#include "platform/charset.h"
#include "platform/fs.h"

// The code page 932 bytes of UTF-8 text written in a test.
inline std::string Sjis(std::string_view utf8) {
  std::string out;
  platform::ConvertEncoding(utf8, platform::Encoding::Utf8, platform::Encoding::Cp932, out);
  return out;
}

// The whole file, or an empty string when it cannot be read.
inline std::string ReadAll(const std::string& path) {
  std::string bytes;
  platform::fs::ReadWholeFile(path, bytes);
  return bytes;
}
