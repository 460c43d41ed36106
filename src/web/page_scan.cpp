#include "web/page_scan.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "base/text_helpers.h"
#include "web/found_links.h"
#include "web/link_normaliser.h"
#include "web/sjis_text.h"

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Bytes(const MemBuffer& text, ValueSpan span) {
  if (span.size() <= 0) return {};
  return std::string(text.data() + span.start, static_cast<size_t>(span.size()));
}

// LINK_LIST: a comma-separated list of file names (applet archives, object
// values); short names with two-letter extensions are rarely files.
void ReportListElements(const std::string& value, LinkSink& sink) {
  size_t from = 0;
  while (!sink.Stopped()) {
    const size_t comma = value.find(',', from);
    std::string element = value.substr(from, comma == npos ? std::string::npos : comma - from);
    const bool looksLikeFile =
        element.find('@') == npos && (element.find('/') != npos || element.find('.', 1) != npos);
    const size_t dot = element.rfind('.');
    const bool twoLetterExtension = dot != npos && element.size() - dot - 1 == 2;
    if (looksLikeFile && !twoLetterExtension) sink.Report(std::move(element), LINK_LIST);
    if (comma == npos) break;
    from = comma + 1;
  }
}

// The first position in [p, end) holding `quote`, a backslash or a byte of
// 0x80 or more, eight bytes at a time; `end` when there is none.
int SkipPlainBytes(const MemBuffer& text, char quote, int p, int end) {
  const char* buf = text.data();
  const auto q = static_cast<unsigned char>(quote);
  for (; p + 8 <= end; p += 8) {
    uint64_t word;
    std::memcpy(&word, buf + p, 8);
    if (WordHasHighByte(word) || WordHasByte(word, q) || WordHasByte(word, '\\')) break;
  }
  for (; p < end; ++p) {
    const auto c = static_cast<unsigned char>(buf[p]);
    if (c >= 0x80 || c == q || c == '\\') return p;
  }
  return end;
}

// The position of `quote` in [p, end), stepping over double-byte characters
// and, when `backslashRule`, over the byte after a backslash that follows a
// byte below 0x80. `end` when there is none.
int FindQuote(const MemBuffer& text, char quote, int p, int end, bool backslashRule) {
  while (p < end) {
    p = SkipPlainBytes(text, quote, p, end);
    if (p >= end) break;
    const unsigned char c = text.at(p);
    if (c >= 0x80) {
      p += 2;
    } else if (c == '\\') {
      p += backslashRule && (p == 0 || text.at(p - 1) < 0x80) ? 2 : 1;
    } else {
      return p;  // the quote
    }
  }
  return end;
}

// Reporting a link normalises it anyway; a separate check first matters
// only where reporting does more than normalising: a jump link ("?") is
// unwrapped first, and another scheme is recorded as excluded.
bool NeedsNormaliseCheck(const std::string& s) {
  return s.find('?') != npos || (s.find("://") != npos && s.find("http://") == npos);
}

void ExamineScriptString(std::string s, LinkSink& sink) {
  if (s.find('.') == npos) return;
  if (!PassesScriptStringTest(s)) return;
  if (NeedsNormaliseCheck(s) && !sink.Normalises(s)) return;
  sink.Report(std::move(s), LINK_OTHER);
}

// The double-quoted strings inside a string that holds markup.
void ExamineInnerStrings(const std::string& s, LinkSink& sink) {
  const MemBuffer inner(s);
  const int size = inner.size();
  int from = 0;
  while (from < size && !sink.Stopped()) {
    const int open = FindQuote(inner, '"', from, size, false);
    if (open >= size) break;
    const int close = FindQuote(inner, '"', open + 1, size, false);
    ExamineScriptString(s.substr(open + 1, static_cast<size_t>(close - open - 1)), sink);
    from = close + 1;
  }
}

}  // namespace

void LinkSink::Report(std::string link, LinkKind kind, bool referrerIsPage) {
  AddFoundLink(std::move(link), kind, referrerIsPage, m_context, m_baseTag);
}

bool LinkSink::Normalises(std::string_view link) const {
  std::string copy(link);
  return NormaliseLink(copy, m_context, m_baseTag);
}

ValueSpan ReadValue(const MemBuffer& text, int pos, int end) {
  end = std::min(end, text.size());
  int p = std::max(pos, 0);
  while (p < end && IsBlank(text.at(p))) ++p;
  if (p < end && text.at(p) == '"') {
    int start = p + 1;
    int q = start;
    while (q < end) {
      const unsigned char c = text.at(q);
      if (c == '\\' && text.at(q - 1) < 0x80 && q + 1 < end && text.at(q + 1) == '"') {
        start = q + 2;
        q += 2;
        continue;
      }
      if (c == '"') break;
      ++q;
    }
    return {start, q};
  }
  int q = p;
  while (q < end) {
    const unsigned char c = text.at(q);
    if (c == '"' || c == ' ' || c == '\t') break;
    ++q;
  }
  return {p, std::max(q, p)};
}

int FindAttributeEquals(const MemBuffer& text, int nameEnd, int end) {
  end = std::min(end, text.size());
  int p = nameEnd;
  while (p < end && IsBlank(text.at(p))) ++p;
  return p < end && text.at(p) == '=' ? p : -1;
}

void ScanAttribute(const MemBuffer& text, std::string_view name, int start, int end, LinkKind kind,
                   LinkSink& sink) {
  ScanAttribute(text, TextSearch(name), start, end, kind, sink);
}

void ScanAttribute(const MemBuffer& text, const TextSearch& name, int start, int end, LinkKind kind,
                   LinkSink& sink) {
  int pos = start;
  while (!sink.Stopped()) {
    const int found = name.Find(text, pos, end);
    if (found < 0) return;
    const int nameEnd = found + name.size();
    const int equals = FindAttributeEquals(text, nameEnd, end);
    if (equals < 0) {
      pos = nameEnd;
      continue;
    }
    const ValueSpan span = ReadValue(text, equals + 1, end);
    pos = span.end;
    if (span.size() < 2) continue;
    if (span.end > end) return;
    std::string value = Bytes(text, span);
    if (kind != LINK_SRC && kind != LINK_HREF && value.find('.') == npos) continue;

    switch (kind) {
      case LINK_STYLE: {
        const size_t url = FindFolded(value, "url(");
        if (url == npos) continue;
        const size_t close = value.find(");", url + 4);
        if (close == npos) continue;
        sink.Report(value.substr(url + 4, close - url - 4), kind);
        break;
      }
      case LINK_REFRESH: {
        const size_t url = FindFolded(value, "url=");
        if (url == npos) continue;
        sink.Report(value.substr(url + 4), kind);
        break;
      }
      case LINK_LIST:
        ReportListElements(value, sink);
        break;
      default:
        sink.Report(std::move(value), kind);
        break;
    }
  }
}

void ScanQuotedStrings(const MemBuffer& text, char quote, int start, int end, LinkSink& sink) {
  end = std::min(end, text.size());
  int pos = std::max(start, 0);
  while (pos < end && !sink.Stopped()) {
    const int open = FindQuote(text, quote, pos, end, true);
    if (open >= end) return;
    const int close = std::min(FindQuote(text, quote, open + 1, end, true), end);
    pos = close + 1;
    // Only a string with a "." (or holding strings with one) can be a link.
    if (std::memchr(text.data() + open + 1, '.', static_cast<size_t>(close - open - 1)) ==
        nullptr) {
      continue;
    }
    std::string s = Bytes(text, {open + 1, close});
    if (s.find('"') != npos) {
      ExamineInnerStrings(s, sink);
    } else {
      ExamineScriptString(std::move(s), sink);
    }
  }
}

bool PassesScriptStringTest(std::string& s) {
  if (s.find('\'', 1) != npos || s.find('+') != npos) return false;
  if (s.size() < 2) return false;
  for (std::string_view bad : {"(", ")", "document.", ".frames", "@", ".page"}) {
    if (s.find(bad) != npos) return false;
  }
  if (CountChar('.', s) > 1 && s.find('/') == npos) return false;
  const size_t swf = s.find(".swf?");
  if (swf != npos && swf > 0) s.resize(swf + 4);
  if (CountChar(':', s) > 1) {
    const size_t http = s.rfind("http:");
    if (http != npos) s.erase(0, http);
  }
  return CountChar('\'', s) < 2;
}

bool ReadBaseTag(MemBuffer& page, BaseTagState& state, bool removeTag) {
  state = BaseTagState{};
  const int size = page.size();
  static const TextSearch kBaseTag("<base");
  const int base = kBaseTag.Find(page, 0, size);
  if (base < 0) return false;
  const int close = page.FindChar('>', base + 5, size);
  if (close < 0) return false;
  const int equals = page.FindChar('=', base, close);
  if (equals < 0) return false;
  if (page.FindText("href", base, equals + 1, 0) < 0) return false;

  const ValueSpan span = ReadValue(page, equals + 1, close);
  std::string value = Bytes(page, span);
  if (value.empty() || span.end > close || value.find('/') == npos) return false;
  const size_t scheme = value.find("://");
  if (scheme == npos) return false;
  // "http://host" names the host's root; cutting after its last "/" would
  // leave the bare scheme.
  if (value.find('/', scheme + 3) == npos) value += '/';
  const size_t slash = value.rfind('/');
  if (slash != npos && slash > 0 && value.size() > 7) value.resize(slash + 1);

  state.found = true;
  state.directory = std::move(value);
  if (removeTag) page.Delete(base, close - base + 1);
  return true;
}
