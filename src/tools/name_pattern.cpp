#include "tools/name_pattern.h"

#include <fnmatch.h>
#include <locale.h>

#include <string>

#include "platform/fs.h"

namespace {

// The locale the match runs under, per thread, so the result does not
// depend on whether the program called setlocale: names on disk are UTF-8,
// and fnmatch must read them as such to treat a Japanese character as one
// character for "?". When no UTF-8 locale exists, the process's own is used.
locale_t MatchLocale() {
  static const locale_t utf8 = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!made) made = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
    return made;
  }();
  return utf8;
}

// Byte-wise matching for a name that is not valid UTF-8 on disk (a stray
// byte kept as it is), which the multibyte match refuses to look at.
locale_t ByteLocale() {
  static const locale_t c = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Case does not matter, as users of these patterns expect ("index.*htm*"
// finds "Index.HTML").
int MatchUnder(locale_t locale, const std::string& pattern, const std::string& name) {
  if (!locale) return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD);
  const locale_t previous = uselocale(locale);
  const int result = fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD);
  uselocale(previous);
  return result;
}

bool MatchNative(const std::string& pattern, const std::string& name) {
  const int result = MatchUnder(MatchLocale(), pattern, name);
  if (result == 0) return true;
  if (result == FNM_NOMATCH) return false;
  return MatchUnder(ByteLocale(), pattern, name) == 0;
}

}  // namespace

bool MatchNamePattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty() || name.empty()) return false;
  // A NUL would cut the C strings short and match a different text.
  if (pattern.find('\0') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    return false;
  }
  const std::string nativePattern = platform::fs::ToNativePath(pattern);
  const std::string nativeName = platform::fs::ToNativePath(name);
  if (MatchNative(nativePattern, nativeName)) return true;
  // A final ".*" also stands for no extension at all: "*.*" is every file,
  // "index.*" finds "index" as well.
  if (nativePattern.size() >= 2 && nativePattern.ends_with(".*") &&
      nativeName.find('.') == std::string::npos) {
    return MatchNative(nativePattern.substr(0, nativePattern.size() - 2), nativeName);
  }
  return false;
}
