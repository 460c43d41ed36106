/*
 * Keeps, for one needle, the positions whose search chain is known to fail, indexed by their
 * distance to the limit. The first Find runs a plain TextSearch. Later calls walk the chain with
 * Try and stop at a marked position. Either way, a failed search marks the chain it walked through
 * MarkDead.
 */
#include "web/chained_find.h"

#include <algorithm>
#include <utility>

ChainedFind::ChainedFind(std::string needle) : m_search(needle) {}

void ChainedFind::MarkDead(const MemBuffer& text, int64_t from, int64_t end) {
  // Distances never exceed end - from.
  const size_t needed = static_cast<size_t>(end - from) + 1;
  if (m_dead.size() < needed) m_dead.resize(needed, false);
  const auto* buf = reinterpret_cast<const unsigned char*>(text.data());
  // Stops at the first position already marked, since an earlier failure marked the rest of that
  // chain.
  for (int64_t p = from; p < end && !IsDead(end - p);) {
    m_dead[end - p] = true;
    if (m_search.Skips(buf[p])) {
      ++p;
      continue;
    }
    const TextSearch::Step step = m_search.Try(text, p, end);
    // Any step other than kNext ends the chain here.
    if (step.kind != TextSearch::Step::kNext) break;
    p = step.next;
  }
}

void ChainedFind::Reset() { m_dead.clear(); }

int ChainedFind::Find(const MemBuffer& text, int from, int limit) {
  const int64_t n = m_search.size();
  // The sum is taken in 64 bits so that from + n cannot overflow int.
  if (text.data() == nullptr || n == 0 || static_cast<int64_t>(from) + n > limit) return -1;
  const int64_t end = std::min(limit, text.size());
  const int64_t start = std::max(from, 0);
  if (m_dead.empty()) {
    const int found = m_search.Find(text, from, limit);
    // Marks are keyed by distance to end, so they stay valid when an edit before the search point
    // moves the limit.
    if (found < 0) MarkDead(text, start, end);
    return found;
  }
  const auto* buf = reinterpret_cast<const unsigned char*>(text.data());
  for (int64_t p = start; p < end && !IsDead(end - p);) {
    if (m_search.Skips(buf[p])) {
      ++p;
      continue;
    }
    const TextSearch::Step step = m_search.Try(text, p, end);
    if (step.kind == TextSearch::Step::kMatch) return static_cast<int>(p);
    if (step.kind == TextSearch::Step::kFail) break;
    p = step.next;
  }
  MarkDead(text, start, end);
  return -1;
}
