/*
 * Builds the edited page beside the original. Each edit copies the untouched original bytes up to
 * its start into m_out, appends its text and moves m_cursor past the replaced range, so edits must
 * arrive in increasing position. ReplaceInRegion rewrites the output from the last BeginRegion on,
 * and Commit appends the tail and puts the result into the page.
 */
#include "web/page_edits.h"

#include <algorithm>
#include <cstring>

#include "base/text_helpers.h"

SplicedPageEdits::SplicedPageEdits(MemBuffer& page) : m_page(page) {}

void SplicedPageEdits::CopyTo(int pos) {
  pos = std::min(pos, m_page.size());
  // Bytes before the cursor are already copied, and the clamp keeps a position past the page from
  // reading beyond it.
  if (pos <= m_cursor) return;
  m_out.append(m_page.data() + m_cursor, static_cast<size_t>(pos - m_cursor));
  m_cursor = pos;
}

void SplicedPageEdits::BeginRegion(int start) {
  if (start < m_cursor) return;
  if (m_out.empty()) m_out.reserve(static_cast<size_t>(m_page.size()) + m_page.size() / 8);
  CopyTo(start);
  m_regionStart = start;
  m_regionOut = m_out.size();
}

int SplicedPageEdits::Replace(int pos, int end, std::string_view text) {
  if (pos < m_cursor || end < pos || end > m_page.size()) return 0;
  CopyTo(pos);
  m_out.append(text);
  // The walk's positions never move because Text() keeps the original bytes, hence the return of
  // 0.
  m_cursor = end;
  m_changed = true;
  return 0;
}

int SplicedPageEdits::ReplaceInRegion(int start, int end, std::string_view find,
                                      std::string_view with) {
  if (start != m_regionStart || end < m_cursor) return 0;
  CopyTo(end);
  // The region's output already holds any Replace made inside the tag, so `find` is searched in
  // the edited text.
  const std::string_view region = std::string_view(m_out).substr(m_regionOut);
  if (region.find(find) == std::string_view::npos) return 0;
  const std::string replaced = ReplaceAllExact(region, find, with);
  m_out.resize(m_regionOut);
  m_out.append(replaced);
  m_changed = true;
  return 0;
}

void SplicedPageEdits::Commit() {
  if (!m_changed) return;
  CopyTo(m_page.size());
  // The page's own block, resized, takes the edited bytes.
  if (m_out.empty()) {
    m_page.Free();
  } else if (m_page.Resize(static_cast<int>(m_out.size()), false)) {
    std::memcpy(m_page.data(), m_out.data(), m_out.size());
  } else {
    m_page = MemBuffer(m_out);
  }
  m_out.clear();
  m_cursor = 0;
  m_regionStart = -1;
  m_changed = false;
}
