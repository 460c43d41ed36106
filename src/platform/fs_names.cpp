// The two name conversions of the file system: internal code page 932 paths
// to native UTF-8 names, and native names back to the internal form.
#include <string>
#include <string_view>

#include "platform/charset.h"
#include "platform/fs.h"

namespace platform::fs {
namespace {

// A component that already is UTF-8 is used as it is, so names that came
// from the disk (or from UTF-8 pages) open the same file again.
std::string NativeComponent(std::string_view component) {
  if (IsValidUtf8(component)) return std::string(component);
  return ConvertEncodingLenient(component, Encoding::Cp932, Encoding::Utf8);
}

// Applies `convert` to each "/"-separated component, keeping the separators
// (and so empty components: a leading "/", doubled or trailing ones).
template <typename Convert>
std::string MapComponents(std::string_view path, Convert convert) {
  std::string result;
  result.reserve(path.size() + path.size() / 2);
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    std::string_view component = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    result += convert(component);
    if (slash == std::string_view::npos) break;
    result += '/';
    start = slash + 1;
  }
  return result;
}

size_t Utf8LengthFromLead(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Character by character: a character is converted only when code page 932
// gives it back unchanged (U+301C, for one, becomes 0x8160, which reads back
// as U+FF5E); any other character, and any stray byte, keeps its bytes.
std::string InternalByCharacter(std::string_view name) {
  std::string out;
  size_t pos = 0;
  while (pos < name.size()) {
    auto lead = static_cast<unsigned char>(name[pos]);
    size_t length = Utf8LengthFromLead(lead);
    if (lead < 0x80 || length == 0 || pos + length > name.size() ||
        !IsValidUtf8(name.substr(pos, length))) {
      out += name[pos];
      ++pos;
      continue;
    }
    std::string_view character = name.substr(pos, length);
    std::string sjis;
    std::string back;
    if (ConvertEncoding(character, Encoding::Utf8, Encoding::Cp932, sjis) &&
        ConvertEncoding(sjis, Encoding::Cp932, Encoding::Utf8, back) && back == character) {
      out += sjis;
    } else {
      out += character;
    }
    pos += length;
  }
  return out;
}

// The internal form of one native component: the code page 932 text where
// that leads back to exactly this name, so the listed name opens the file.
std::string InternalComponent(std::string_view name) {
  if (IsAscii(name)) return std::string(name);
  std::string candidate = ConvertEncodingLenient(name, Encoding::Utf8, Encoding::Cp932);
  if (NativeComponent(candidate) == name) return candidate;
  candidate = InternalByCharacter(name);
  if (NativeComponent(candidate) == name) return candidate;
  // Some converted text reads as UTF-8 of other characters (half-width
  // katakana pairs do); a UTF-8 name kept whole is always used as it is.
  if (IsValidUtf8(name)) return std::string(name);
  return candidate;
}

}  // namespace

std::string ToNativePath(std::string_view path) {
  if (IsAscii(path)) return std::string(path);
  return MapComponents(path, NativeComponent);
}

std::string FromNativeName(std::string_view nativeName) {
  if (IsAscii(nativeName)) return std::string(nativeName);
  return MapComponents(nativeName, InternalComponent);
}

}  // namespace platform::fs
