// MemBuffer::FindText for a search that is repeated from later and later
// starting points, in linear total time.
//
// FindText does not try every byte: after a failed comparison at a byte of
// 0x80 or more it moves on two bytes, so which positions are tried depends on
// where the search began. Seen from one start, the positions tried form a
// chain, and each position has exactly one successor. A search that fails
// marks every position of its chain; a later search that reaches a marked
// position would end the same way, so it fails at once instead of running
// to the end of the page again. A page with thousands of unterminated
// comments is then walked once, not once per comment.
//
// Contract: results equal text.FindText(needle, from, limit, 0) provided
//  - the limit is the same end of text on every call (it may move by an
//    edit, together with the text after it: marks are kept by distance to
//    the limit), and
//  - every byte at or after `from` is unchanged, apart from that shift,
//    since the previous call (edits happen only before the search point).
// Not thread-safe; one object per needle and limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/mem_buffer.h"
#include "web/text_search.h"

class ChainedFind {
 public:
  explicit ChainedFind(std::string needle);

  int Find(const MemBuffer& text, int from, int limit);
  const std::string& needle() const { return m_search.needle(); }
  // Forgets every mark, for a new text or limit.
  void Reset();

 private:
  bool IsDead(int64_t distance) const {
    return static_cast<size_t>(distance) < m_dead.size() && m_dead[distance];
  }
  void MarkDead(const MemBuffer& text, int64_t from, int64_t end);

  TextSearch m_search;
  // true: a chain through the position (end - index) fails. Empty until a
  // search fails.
  std::vector<bool> m_dead;
};
