#include "web/page_walk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "base/text_helpers.h"
#include "web/name_survey.h"
#include "web/sjis_text.h"

namespace {

std::string Bytes(const MemBuffer& text, int start, int end) {
  if (end <= start) return {};
  return std::string(text.data() + start, static_cast<size_t>(end - start));
}

int FindByte(const MemBuffer& text, char byte, int from, int end) {
  end = std::min(end, text.size());
  if (from < 0 || from >= end) return -1;
  const void* hit = std::memchr(text.data() + from, byte, static_cast<size_t>(end - from));
  return hit ? static_cast<int>(static_cast<const char*>(hit) - text.data()) : -1;
}

bool HasPathCharacter(const MemBuffer& text, ValueSpan span) {
  const char* begin = text.data() + span.start;
  const auto length = static_cast<size_t>(std::max(span.size(), 0));
  return std::memchr(begin, '/', length) != nullptr || std::memchr(begin, '.', length) != nullptr;
}

enum class Region { kTag, kComment, kScript, kStyle };

Region RegionAt(const MemBuffer& text, int lt) {
  if (lt + 4 > text.size()) return Region::kTag;
  char head[4];
  for (int i = 0; i < 4; ++i) head[i] = FoldAscii(text.data()[lt + i]);
  if (std::memcmp(head, "<!--", 4) == 0) return Region::kComment;
  if (std::memcmp(head, "<scr", 4) == 0) return Region::kScript;
  if (std::memcmp(head, "<sty", 4) == 0) return Region::kStyle;
  return Region::kTag;
}

// The attributes that can hold a link, in the order they are scanned.
struct AttributeScan {
  TextSearch name;
  LinkKind kind;
};
const AttributeScan kTagAttributes[] = {
    {TextSearch("background"), LINK_OTHER}, {TextSearch("value"), LINK_LIST},
    {TextSearch("src"), LINK_SRC},          {TextSearch("href"), LINK_HREF},
    {TextSearch("code"), LINK_OTHER},       {TextSearch("archive"), LINK_LIST},
    {TextSearch("action"), LINK_HREF},      {TextSearch("content"), LINK_REFRESH},
    {TextSearch("style"), LINK_STYLE},
};
// Which of the names above a tag holds (bit i for kTagAttributes[i]).
const NameSurvey kTagNames({"background", "value", "src", "href", "code", "archive", "action",
                            "content", "style"});
constexpr uint32_t kHrefBit = 1u << 3;
// The same for a comment, script or style region.
const NameSurvey kRegionNames({"src", "href", "url("});
const TextSearch kSrc("src");
const TextSearch kHref("href");
const TextSearch kCssUrl("url(");

}  // namespace

PageWalker::PageWalker(PageEdits& edits, LinkSink& sink, const RewriteRules& rules)
    : m_edits(edits),
      m_sink(sink),
      m_rules(rules),
      m_regionUpPath(rules.RegionUpPath()),
      m_plain(edits.PlainSearches()) {}

int PageWalker::FindChar(const MemBuffer& text, char ch, int from, int limit) const {
  return m_plain ? text.FindChar(ch, from, limit) : FindCharStepping(text, ch, from, limit);
}

void PageWalker::WalkPage(bool collectLinks) {
  const MemBuffer& text = m_edits.Text();
  int pos = 0;
  while (!m_sink.Stopped()) {
    const int lt = FindByte(text, '<', pos, text.size());
    if (lt < 0) return;
    const Region region = RegionAt(text, lt);
    if (region != Region::kTag) {
      ChainedFind& endFinder = region == Region::kComment  ? m_commentEnd
                               : region == Region::kScript ? m_scriptEnd
                                                           : m_styleEnd;
      int end = m_plain ? text.FindText(endFinder.needle().c_str(), lt + 3, text.size(), 0)
                        : endFinder.Find(text, lt + 3, text.size());
      if (end <= 0) end = lt + 3;
      pos = WalkRegion(lt, end, collectLinks);
      continue;
    }
    const int gt = FindChar(text, '>', lt + 1, text.size());
    if (gt < 0) return;
    if (FindChar(text, '=', lt, gt) < 0) {
      pos = gt + 1;
      continue;
    }
    pos = WalkTag(lt, gt, collectLinks);
  }
}

int PageWalker::WalkRegion(int start, int end, bool collectLinks) {
  const MemBuffer& text = m_edits.Text();
  m_edits.BeginRegion(start);
  // A name that does not occur byte for byte is not found by a text search.
  uint32_t names = 0;
  kRegionNames.Survey(text, start, end, names);
  auto holds = [&](uint32_t bit) { return m_plain || (names & bit) != 0; };
  if (collectLinks) {
    ScanQuotedStrings(text, '"', start, end, m_sink);
    ScanQuotedStrings(text, '\'', start, end, m_sink);
    if (holds(1u << 0)) ScanAttribute(text, kSrc, start, end, LINK_SRC, m_sink);
    if (holds(1u << 1)) ScanAttribute(text, kHref, start, end, LINK_HREF, m_sink);
  }
  // url() values are rewritten also when nothing is reported: a page of a
  // one-page crawl must browse offline like any other.
  if (holds(1u << 2)) end = ScanCssUrls(start, end, collectLinks);
  return RewriteRegion(start, end);
}

int PageWalker::WalkTag(int start, int end, bool collectLinks) {
  const MemBuffer& text = m_edits.Text();
  m_edits.BeginRegion(start);
  // A name that does not occur byte for byte is not found by a text search;
  // in a tag of ASCII bytes the search finds exactly where it occurs.
  uint32_t names = 0;
  const bool ascii = kTagNames.Survey(text, start, end, names);
  if (m_plain) names = ~0u;
  if (collectLinks) {
    ScanQuotedStrings(text, '\'', start, end, m_sink);
    for (size_t i = 0; i < std::size(kTagAttributes); ++i) {
      if ((names & (1u << i)) == 0) continue;
      const AttributeScan& scan = kTagAttributes[i];
      ScanAttribute(text, scan.name, start, end, scan.kind, m_sink);
    }
  }
  if (m_rules.mode == 2) return RewriteRegion(start, end);
  if ((names & kHrefBit) == 0) {
    // Neither pass can find an "href": every value is offered.
    end = OtherPass(start, end, true);
  } else if (ascii && !m_plain) {
    // The href pass edits only after the first "href", which the other
    // pass then finds at once.
    end = HrefPass(start, end);
  } else {
    end = RewriteTagAttributes(start, end, true);
    end = RewriteTagAttributes(start, end, false);
  }
  return RewriteRegion(start, end);
}

int PageWalker::ScanCssUrls(int start, int end, bool report) {
  const MemBuffer& text = m_edits.Text();
  int pos = start;
  while (!m_sink.Stopped()) {
    const int url = kCssUrl.Find(text, pos, end);
    if (url < 0) break;
    int close = FindChar(text, ')', url + 4, end);
    if (close < 0) break;
    // The value as found is what is reported: a rewritten one no longer
    // resolves from the page's URL.
    std::string link = report ? Bytes(text, url + 4, close) : std::string();
    if (m_rules.mode != 2) {
      m_value.assign(text.data() + url + 4, static_cast<size_t>(close - url - 4));
      if (RewriteValue(m_value, false, m_rules)) {
        const int moved = m_edits.Replace(url + 4, close, m_value);
        close += moved;
        end += moved;
      }
    }
    if (report) {
      web::TrimChar(link, '"');
      m_sink.Report(std::move(link), LINK_OTHER);
    }
    pos = close + 1;
  }
  return end;
}

int PageWalker::RewriteTagAttributes(int tagStart, int tagEnd, bool hrefPass) {
  if (m_rules.mode == 2) return tagEnd;
  return hrefPass ? HrefPass(tagStart, tagEnd) : OtherPass(tagStart, tagEnd, false);
}

int PageWalker::HrefPass(int tagStart, int tagEnd) {
  const MemBuffer& text = m_edits.Text();
  int pos = tagStart;
  while (!m_sink.Stopped()) {
    const int name = kHref.Find(text, pos, tagEnd);
    if (name < 0) break;
    const int equals = FindAttributeEquals(text, name + 4, tagEnd);
    if (equals < 0) {
      pos = name + 4;
      continue;
    }
    ValueSpan span = ReadValue(text, equals + 1, tagEnd);
    if (span.size() > 0) {
      if (span.end > tagEnd) break;
      m_value.assign(text.data() + span.start, static_cast<size_t>(span.size()));
      if (RewriteValue(m_value, true, m_rules)) {
        const int moved = m_edits.Replace(span.start, span.end, m_value);
        span.end += moved;
        tagEnd += moved;
      }
    }
    pos = span.end;
  }
  return tagEnd;
}

int PageWalker::OtherPass(int tagStart, int tagEnd, bool hrefAbsent) {
  const MemBuffer& text = m_edits.Text();
  int pos = tagStart;
  // In a tag with an href only the href values are links; in any other tag
  // every attribute value may be one.
  m_hrefInTag.Reset();
  while (!m_sink.Stopped()) {
    if (!hrefAbsent) {
      const int href =
          m_plain ? text.FindText("href", pos, tagEnd, 4) : m_hrefInTag.Find(text, pos, tagEnd);
      if (href >= 0) break;
    }
    const int equals = FindByte(text, '=', pos, tagEnd);
    if (equals < 0) break;
    ValueSpan span = ReadValue(text, equals + 1, tagEnd);
    // A value without "/" and "." is never rewritten here.
    if (!HasPathCharacter(text, span)) {
      pos = span.end;
      continue;
    }
    m_value.assign(text.data() + span.start, static_cast<size_t>(span.size()));
    if (RewriteValue(m_value, false, m_rules)) {
      const int moved = m_edits.Replace(span.start, span.end, m_value);
      span.end += moved;
      tagEnd += moved;
    }
    pos = span.end;
  }
  return tagEnd;
}

int PageWalker::RewriteRegion(int start, int end) {
  if (m_rules.mode != 0 || m_rules.prefixes.empty()) return end;
  return end + m_edits.ReplaceInRegion(start, end, "http://", m_regionUpPath);
}
