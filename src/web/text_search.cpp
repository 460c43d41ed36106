/*
 * Finds one prepared needle with ASCII letters folded and double-byte pairs compared whole. Find
 * works in two stages: SkipFailing jumps over positions whose first byte cannot start a match,
 * then Try compares the needle at the remaining position and reports a match, a stop or the next
 * candidate. The constructor fills the skip table and the two cased first bytes that both stages
 * read, and nothing changes afterwards.
 */
#include "web/text_search.h"

#include <algorithm>
#include <cstring>

#include "base/text_helpers.h"

TextSearch::TextSearch(std::string_view needle) : m_needle(needle) {
  if (m_needle.empty()) return;
  const char first = FoldAscii(m_needle[0]);
  m_firstLower = static_cast<unsigned char>(first);
  m_firstUpper =
      first >= 'a' && first <= 'z' ? static_cast<unsigned char>(first - 'a' + 'A') : m_firstLower;
  // Only bytes below 0x80 can be marked skippable; bytes of 0x80 or more keep 0, because a
  // candidate there steps by two, not one.
  for (int b = 0; b < 0x80; ++b) {
    m_skip[b] = FoldAscii(static_cast<char>(b)) != first ? 1 : 0;
  }
}

TextSearch::Step TextSearch::Try(const MemBuffer& text, int64_t p, int64_t end) const {
  const auto* buf = reinterpret_cast<const unsigned char*>(text.data());
  const auto* pat = reinterpret_cast<const unsigned char*>(m_needle.data());
  const int64_t n = static_cast<int64_t>(m_needle.size());
  const int64_t size = text.size();
  int64_t i = 0;
  int64_t next = p + 1;
  while (i < n) {
    const int64_t at = p + i;
    if (at >= end) return {Step::kFail, 0};
    const unsigned char t = buf[at];
    if (t >= 0x80) {
      // A needle ending in a lone lead byte meets its terminator.
      const unsigned char second = i + 1 < n ? pat[i + 1] : 0;
      // Both bytes of the pair must be equal as they are, with no folding; on a mismatch the next
      // candidate is p + 2.
      if (t != pat[i] || at + 1 >= size || buf[at + 1] != second) {
        next = p + 2;
        break;
      }
      i += 2;
    } else {
      if (FoldAscii(static_cast<char>(t)) != FoldAscii(static_cast<char>(pat[i]))) break;
      i += 1;
    }
  }
  // A pair can carry i past n and read the byte at `end`, so a match reaching past `end` counts as
  // a partial match at the limit and ends the search.
  if (i >= n) return p + n > end ? Step{Step::kFail, 0} : Step{Step::kMatch, 0};
  return {Step::kNext, next};
}

int64_t TextSearch::SkipFailing(const unsigned char* buf, int64_t p, int64_t end) const {
  // The word loop stops at the first word that might hold a candidate or a high byte; the byte
  // loop after it finds the exact position.
  for (; p + 8 <= end; p += 8) {
    uint64_t word;
    std::memcpy(&word, buf + p, 8);
    if (WordHasHighByte(word) || WordHasByte(word, m_firstLower) ||
        WordHasByte(word, m_firstUpper)) {
      break;
    }
  }
  while (p < end && m_skip[buf[p]]) ++p;
  return p;
}

int TextSearch::Find(const MemBuffer& text, int from, int limit) const {
  const int64_t n = static_cast<int64_t>(m_needle.size());
  // When the needle cannot fit between `from` and `limit`, the result is -1 without scanning.
  if (text.data() == nullptr || n == 0 || static_cast<int64_t>(from) + n > limit) return -1;
  const int64_t end = std::min(limit, text.size());
  const auto* buf = reinterpret_cast<const unsigned char*>(text.data());
  int64_t p = std::max(from, 0);
  while (p < end) {
    p = SkipFailing(buf, p, end);
    if (p >= end) break;
    const Step step = Try(text, p, end);
    if (step.kind == Step::kMatch) return static_cast<int>(p);
    if (step.kind == Step::kFail) return -1;
    p = step.next;
  }
  return -1;
}

int FindCharStepping(const MemBuffer& text, char ch, int from, int limit) {
  const int64_t end = std::min(limit, text.size());
  const auto* buf = reinterpret_cast<const unsigned char*>(text.data());
  int64_t p = std::max(from, 0);
  int64_t hit = -1;  // the next `ch` at or after p, once known
  while (p < end) {
    // memchr runs again only once the stepping has moved past the last hit.
    if (hit < p) {
      const void* found = std::memchr(buf + p, ch, static_cast<size_t>(end - p));
      if (found == nullptr) return -1;
      hit = static_cast<const unsigned char*>(found) - buf;
    }
    // Up to the hit, a byte of 0x80 or more takes the byte after it along.
    int64_t lead = p;
    while (lead < hit && buf[lead] < 0x80) ++lead;
    if (lead == hit) return static_cast<int>(hit);
    // Example: a lead byte at p with `ch` right after it at p + 1: lead stops at p, p becomes p +
    // 2, past the hit, so memchr searches again from there.
    p = lead + 2;
  }
  return -1;
}
