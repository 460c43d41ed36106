// The reference for the page walk: every edit is made in the page at once
// and moves the rest of it, as the walk's positions assume, and every search
// is MemBuffer's own, without the walk's shortcuts. Simple and quadratic;
// tests run the processor with it and with the production edits and expect
// the same bytes and the same links.
#pragma once

#include <string>
#include <string_view>

#include "base/mem_buffer.h"
#include "base/text_helpers.h"
#include "web/page_edits.h"

class InPlacePageEdits : public PageEdits {
 public:
  explicit InPlacePageEdits(MemBuffer& page) : m_page(page) {}

  const MemBuffer& Text() const override { return m_page; }
  void BeginRegion(int) override {}
  int Replace(int pos, int end, std::string_view text) override {
    std::string bytes = m_page.str();
    bytes.replace(static_cast<size_t>(pos), static_cast<size_t>(end - pos), text);
    m_page = MemBuffer(bytes);
    return static_cast<int>(text.size()) - (end - pos);
  }
  int ReplaceInRegion(int start, int end, std::string_view find, std::string_view with) override {
    const std::string region(
        m_page.view().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    if (region.find(find) == std::string::npos) return 0;
    std::string bytes = m_page.str();
    const std::string replaced = ReplaceAllExact(region, find, with);
    bytes.replace(static_cast<size_t>(start), region.size(), replaced);
    m_page = MemBuffer(bytes);
    return static_cast<int>(replaced.size()) - static_cast<int>(region.size());
  }
  void Commit() override {}
  bool PlainSearches() const override { return true; }

 private:
  MemBuffer& m_page;
};
