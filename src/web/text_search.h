// MemBuffer::FindText for one needle, prepared once and run fast.
//
// The results are exactly FindText's (ASCII letters folded, a double-byte
// character only as the identical pair, the next candidate two bytes on
// after a failed double-byte comparison, a partial match running into the
// limit ending the search), but positions that cannot start a match are
// skipped through a table instead of being tried one by one: the link scan
// searches every tag for nine attribute names.
//
// Immutable after construction; thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/mem_buffer.h"

class TextSearch {
 public:
  explicit TextSearch(std::string_view needle);

  // text.FindText(needle, from, limit, needle length).
  int Find(const MemBuffer& text, int from, int limit) const;

  const std::string& needle() const { return m_needle; }
  int size() const { return static_cast<int>(m_needle.size()); }

  // The outcome of trying the needle at one candidate position, for
  // searches that follow the candidates themselves.
  struct Step {
    enum Kind { kMatch, kNext, kFail } kind;
    int64_t next;  // the next candidate, for kNext
  };
  Step Try(const MemBuffer& text, int64_t p, int64_t end) const;
  // True when a candidate at a position holding `byte` fails at its first
  // byte and the next candidate is the next byte.
  bool Skips(unsigned char byte) const { return m_skip[byte] != 0; }

 private:
  // Moves p past bytes that fail at once, eight at a time while it can.
  int64_t SkipFailing(const unsigned char* buf, int64_t p, int64_t end) const;

  std::string m_needle;
  std::array<uint8_t, 256> m_skip{};
  // The first byte in both cases: a candidate needs one of them (or a byte
  // of 0x80 or more).
  unsigned char m_firstLower = 0;
  unsigned char m_firstUpper = 0;
};

// True when one of the eight bytes of `word` is `byte` (for scans that skip
// eight plain bytes at a time).
inline bool WordHasByte(uint64_t word, unsigned char byte) {
  const uint64_t x = word ^ (0x0101010101010101ull * byte);
  return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}
// True when one of the eight bytes of `word` is 0x80 or more.
inline bool WordHasHighByte(uint64_t word) { return (word & 0x8080808080808080ull) != 0; }

// text.FindChar(ch, from, limit) for a character that is no ASCII letter:
// the first `ch` in [from, limit) that is not the second byte of a
// double-byte character (stepping from `from`), found with memchr.
int FindCharStepping(const MemBuffer& text, char ch, int from, int limit);
