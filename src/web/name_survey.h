// Which of a few ASCII names occur in a stretch of a page, in one pass.
//
// The link scan looks for nine attribute names in every tag. A text search
// finds a name only where its bytes occur (letters folded), so a name that
// does not occur byte for byte needs no search. In a stretch of ASCII bytes
// the reverse holds too: the text search finds exactly the byte-wise
// occurrences.
//
// Immutable after construction; thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/mem_buffer.h"

class NameSurvey {
 public:
  // At most 32 names of ASCII characters.
  explicit NameSurvey(std::vector<std::string> names);

  // Bit i of `found` is set when names[i] occurs wholly inside
  // [start, end), ASCII letters folded. Returns false when the stretch holds
  // a byte of 0x80 or more.
  bool Survey(const MemBuffer& text, int start, int end, uint32_t& found) const;

 private:
  std::vector<std::string> m_names;  // folded
  std::array<uint32_t, 256> m_byFirstByte{};
};
