// The edits the link walk makes to one page, behind one small interface.
//
// The walk is written as if it edited the page in place: after replacing
// bytes it moves the positions it holds by the returned change in length and
// goes on reading Text(). Every edit lies after the previous one, and the
// walk only reads at or after the end of its last edit, so the production
// implementation (SplicedPageEdits) can leave the page untouched while the
// walk runs, read the original bytes, and build the edited page once, in
// time linear in its size. Moving the tail of the buffer for every rewritten
// link would make a long page take quadratic time.
//
// Threads: one walk on one thread.
#pragma once

#include <string>
#include <string_view>

#include "base/mem_buffer.h"

class PageEdits {
 public:
  virtual ~PageEdits() = default;

  // The bytes the walk searches. Positions passed to the edits below are
  // positions in this text.
  virtual const MemBuffer& Text() const = 0;
  // A tag or region starts at `start`; a later ReplaceInRegion covers it.
  virtual void BeginRegion(int start) = 0;
  // Replaces [pos, end) with `text`; returns how far the bytes after `end`
  // moved in Text() (0 when Text() is not edited as the walk runs).
  virtual int Replace(int pos, int end, std::string_view text) = 0;
  // Replaces every exact "find" in the region that began at `start` and
  // ends at `end`, as edited so far; returns how far `end` moved.
  virtual int ReplaceInRegion(int start, int end, std::string_view find, std::string_view with) = 0;
  // Makes the edits final in the page.
  virtual void Commit() = 0;
  // True for a reference that wants every search of the walk made the plain
  // way (MemBuffer's own searches, every attribute name searched, both tag
  // passes run), so the walk's shortcuts can be checked against it.
  virtual bool PlainSearches() const { return false; }
};

// Reads the original page and writes the edited page beside it; Commit
// swaps it in. Edits out of order (which the walk never makes) are ignored.
class SplicedPageEdits : public PageEdits {
 public:
  // `page` must outlive this object and must not change until Commit.
  explicit SplicedPageEdits(MemBuffer& page);

  const MemBuffer& Text() const override { return m_page; }
  void BeginRegion(int start) override;
  int Replace(int pos, int end, std::string_view text) override;
  int ReplaceInRegion(int start, int end, std::string_view find, std::string_view with) override;
  void Commit() override;

 private:
  // Copies the original bytes up to `pos` to the output.
  void CopyTo(int pos);

  MemBuffer& m_page;
  std::string m_out;
  int m_cursor = 0;  // original bytes before it are in m_out
  int m_regionStart = -1;
  size_t m_regionOut = 0;  // where the region starts in m_out
  bool m_changed = false;
};
