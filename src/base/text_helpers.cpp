/*
 * Byte-level string utilities: wildcard and ASCII-folded searches, splitting of ";" fields and
 * lines, saturating decimal parsing, Base64 and an insertion-point search over sorted lists. The
 * functions are independent apart from short chains: TextBetween searches with FindFolded,
 * FindInSortedList compares with CompareFolded, and StringToInt clamps the 64-bit result of
 * StringToInt64. CountChar is the only one that steps over double-byte characters; the other
 * searches try every byte position. The only state is the per-thread generator inside
 * RandomBetween.
 */
#include "base/text_helpers.h"

#include <climits>
#include <cstdint>
#include <random>

namespace {

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Byte comparison with ASCII letters folded; a string sorts after every
// proper prefix of it.
int CompareFolded(std::string_view a, std::string_view b) {
  // Only the shorter length is compared byte by byte, and length decides the rest: "ab" and "AB/"
  // agree on two bytes, so the shorter sorts first (-1).
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
    const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view text) {
  // Iterative matching with backtracking to the last "*": each "*" only ever
  // needs to retry from its latest position, so this is O(pattern * text) in
  // the worst case, never exponential.
  size_t p = 0;
  size_t t = 0;
  // npos means no "*" seen yet, so a mismatch fails at once; starT is the text position the latest
  // "*" is assumed to cover up to.
  size_t starP = std::string_view::npos;
  size_t starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      // The latest "*" absorbs one more text byte and the pattern after it is retried: for "*b"
      // against "ab", 'b' fails on 'a', so t becomes 1 and 'b' then matches.
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string TakeField(std::string& text) {
  const size_t semicolon = text.find(';');
  if (semicolon == std::string::npos) {
    std::string all = std::move(text);
    // Cleared after the move so `text` is empty whatever the moved-from string holds.
    text.clear();
    return all;
  }
  std::string field = text.substr(0, semicolon);
  text.erase(0, semicolon + 1);
  return field;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The `<=` handles the piece after the last LF; when the text ends in LF, that last piece is
  // empty and dropped, and start then passes the end.
  while (start <= text.size()) {
    size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) lf = text.size();
    // Line-end bytes go first, so "url \r" loses its space too.
    std::string piece;
    for (char c : text.substr(start, lf - start)) {
      if (c != '\r') piece += c;
    }
    const size_t first = piece.find_first_not_of(' ');
    if (first != std::string::npos) {
      const size_t last = piece.find_last_not_of(' ');
      lines.push_back(piece.substr(first, last - first + 1));
    }
    start = lf + 1;
  }
  return lines;
}

std::string TextBetween(std::string_view text, std::string_view start, std::string_view end) {
  const size_t s = FindFolded(text, start);
  if (s == std::string_view::npos) return {};
  // The end marker is looked for only after the start marker: "<a>x</a>" with "<A>" and "</a>"
  // gives "x".
  const size_t from = s + start.size();
  const size_t e = FindFolded(text, end, from);
  if (e == std::string_view::npos) return {};
  return std::string(text.substr(from, e - from));
}

bool ListContains(std::string_view s, const std::vector<std::string>& list) {
  if (s.empty()) return false;
  for (const std::string& item : list) {
    if (item == s) return true;
  }
  return false;
}

std::string UrlDirectory(std::string_view url) {
  const size_t slash = url.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(url.substr(0, slash + 1));
}

std::string PathDirectory(std::string_view path) {
  // "/" never occurs as the second byte of a double-byte character, so a
  // plain byte search is safe here.
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

int CountChar(char ch, std::string_view s) {
  int count = 0;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // A byte of 0x80 or more is taken as a lead byte and skipped with the byte after it; a lead
    // byte at the very end just ends the loop.
    if (b >= 0x80) {
      i += 2;
      continue;
    }
    if (s[i] == ch) ++count;
    ++i;
  }
  return count;
}

int RandomBetween(int a, int b) {
  if (a == b) return a;
  thread_local std::mt19937 generator{std::random_device{}()};
  // The distribution needs its lower bound first, so (5, 2) draws from 2 through 5.
  std::uniform_int_distribution<int> range(a < b ? a : b, a < b ? b : a);
  return range(generator);
}

std::string Base64Encode(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters per started group of three bytes: 4 bytes reserve (6 / 3) * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // rest is 0, 1 or 2: one byte left gives two characters and "==", two give three characters and
  // "=".
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string IntToString(int value) { return std::to_string(value); }

long long StringToInt64(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsAsciiSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate towards the sign so LLONG_MIN itself is reachable; saturate.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (negative) {
      // Checked before multiplying; the division truncates toward zero, which for this negative
      // numerator is the ceiling, so the test is exact.
      if (value < (LLONG_MIN + digit) / 10) return LLONG_MIN;
      value = value * 10 - digit;
    } else {
      if (value > (LLONG_MAX - digit) / 10) return LLONG_MAX;
      value = value * 10 + digit;
    }
  }
  return value;
}

int StringToInt(std::string_view text) {
  const long long value = StringToInt64(text);
  // "3000000000" parses in 64 bits and clamps to INT_MAX.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int FindInSortedList(const std::vector<std::string>& list, std::string_view key) {
  size_t low = 0;
  size_t high = list.size();
  while (low < high) {
    // Half the gap is added to low, so low + high is never formed and cannot overflow.
    const size_t mid = low + (high - low) / 2;
    const int c = CompareFolded(list[mid], key);
    // A match returns -1; otherwise low ends at the first entry sorting after the key. For {"a",
    // "c"} and "B": "c" sets high to 1, "a" sets low to 1, and 1 is returned.
    if (c == 0) return -1;
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return static_cast<int>(low);
}

size_t FindFolded(std::string_view hay, std::string_view needle, size_t from) {
  // from is checked first so hay.size() - from cannot wrap; an empty needle with from == size is
  // found at from.
  if (from > hay.size() || needle.size() > hay.size() - from) return std::string_view::npos;
  for (size_t p = from; p + needle.size() <= hay.size(); ++p) {
    size_t i = 0;
    while (i < needle.size() && FoldAscii(hay[p + i]) == FoldAscii(needle[i])) ++i;
    if (i == needle.size()) return p;
  }
  return std::string_view::npos;
}

std::string ReplaceAllExact(std::string_view text, std::string_view find,
                            std::string_view replacement) {
  // An empty `find` would match at every position without advancing, so the text comes back
  // unchanged.
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (size_t hit = text.find(find); hit != std::string_view::npos; hit = text.find(find, pos)) {
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
    // The search resumes after the match, never inside the replacement: "a" to "aa" turns "aa"
    // into "aaaa".
    pos = hit + find.size();
  }
  out.append(text.substr(pos));
  return out;
}

size_t FindAnyByte(std::string_view text, std::string_view set, size_t from) {
  // Built on every call; each text byte then costs one table lookup.
  bool wanted[256] = {};
  for (const char c : set) wanted[static_cast<unsigned char>(c)] = true;
  for (size_t i = from; i < text.size(); ++i) {
    if (wanted[static_cast<unsigned char>(text[i])]) return i;
  }
  return std::string_view::npos;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // "/", ":" and NUL are never the second byte of a double-byte character.
  return name.find_first_of(std::string_view("/:\0", 3)) == std::string_view::npos;
}

std::string CollapseSlashes(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    // Compared against the output, so "a///b" becomes "a/b" and a leading "//" becomes "/".
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}
