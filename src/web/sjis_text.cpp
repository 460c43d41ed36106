#include "web/sjis_text.h"

#include <algorithm>
#include <cstring>

#include "base/text_helpers.h"

namespace web {

size_t FindSingleChar(std::string_view s, char ch, size_t from) {
  // Most text does not hold the byte at all; only when it does is the walk
  // over the character boundaries needed.
  if (from >= s.size() || std::memchr(s.data() + from, ch, s.size() - from) == nullptr) {
    return std::string_view::npos;
  }
  for (size_t i = from; i < s.size(); i += CharLength(s, i)) {
    if (s[i] == ch) return i;
  }
  return std::string_view::npos;
}

void ReplaceSingleChar(std::string& s, char ch, std::string_view with) {
  if (FindSingleChar(s, ch) == std::string::npos) return;
  std::string out;
  out.reserve(s.size() + with.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = CharLength(s, i);
    if (n == 1 && s[i] == ch) {
      out.append(with);
    } else {
      out.append(s, i, n);
    }
    i += n;
  }
  s.swap(out);
}

void RemoveBytes(std::string& s, std::string_view chars) {
  // Called for every link found: one pass with a table, and nothing moved
  // when none of the bytes is there (the usual case).
  bool drop[256] = {};
  for (char c : chars) drop[static_cast<unsigned char>(c)] = true;
  std::erase_if(s, [&drop](char c) { return drop[static_cast<unsigned char>(c)]; });
}

namespace {
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

void TrimWhite(std::string& s) {
  size_t end = s.size();
  while (end > 0 && IsWhite(s[end - 1])) --end;
  size_t begin = 0;
  while (begin < end && IsWhite(s[begin])) ++begin;
  s.resize(end);
  s.erase(0, begin);
}

void TrimChar(std::string& s, char ch) {
  const size_t begin = s.find_first_not_of(ch);
  if (begin == std::string::npos) {
    s.clear();
    return;
  }
  s = s.substr(begin, s.find_last_not_of(ch) - begin + 1);
}

std::string FoldedCopy(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size();) {
    const size_t n = CharLength(out, i);
    if (n == 1) out[i] = FoldAscii(out[i]);
    i += n;
  }
  return out;
}

void ReplaceAllIn(std::string& s, std::string_view find, std::string_view with) {
  if (find.empty()) return;
  size_t hit = s.find(find);
  if (hit == std::string::npos) return;
  if (with.size() > find.size()) {
    s = ReplaceAllExact(s, find, with);
    return;
  }
  // The text only shrinks: compact it in place (moving bytes towards the
  // front only), since every link found on a page passes through here
  // several times.
  char* text = s.data();
  size_t write = hit;
  size_t read = hit;
  while (hit != std::string::npos) {
    std::copy(text + read, text + hit, text + write);
    write += hit - read;
    std::copy(with.begin(), with.end(), text + write);
    write += with.size();
    read = hit + find.size();
    hit = s.find(find, read);
  }
  std::copy(text + read, text + s.size(), text + write);
  s.resize(write + s.size() - read);
}

size_t FindText(std::string_view hay, std::string_view needle, size_t from, size_t limit) {
  if (limit > hay.size()) limit = hay.size();
  if (needle.empty() || from >= limit || needle.size() > limit - from) {
    return std::string_view::npos;
  }
  const size_t last = limit - needle.size();  // the last possible start
  for (size_t p = from; p <= last; p += CharLength(hay, p)) {
    size_t i = 0;
    while (i < needle.size()) {
      const size_t n = CharLength(hay, p + i);
      if (n == 2) {
        if (i + 1 >= needle.size() || hay[p + i] != needle[i] || hay[p + i + 1] != needle[i + 1]) {
          break;
        }
      } else if (FoldAscii(hay[p + i]) != FoldAscii(needle[i])) {
        break;
      }
      i += n;
    }
    if (i >= needle.size()) return p;
  }
  return std::string_view::npos;
}

}  // namespace web
