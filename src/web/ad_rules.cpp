#include "web/ad_rules.h"

#include <utility>

#include "base/text_helpers.h"
#include "web/sjis_text.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// A rule ready to apply: its markers with the escapes turned into bytes.
using AdRule = AdRuleFields;

// "\r", "\n" and (when asked) "\t" as CR, LF and TAB; a "\" that is the
// second byte of a double-byte character stays as it is.
std::string Unescape(std::string_view text, TabEscape tabs) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t length = web::CharLength(text, i);
    if (length == 1 && text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      char control = next == 'r' ? '\r' : next == 'n' ? '\n' : 0;
      if (next == 't' && tabs == TabEscape::Tab) control = '\t';
      if (control != 0) {
        out += control;
        i += 2;
        continue;
      }
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

AdRule ParseRule(std::string_view text, TabEscape tabs) {
  AdRule rule = ParseAdRule(text);
  rule.start = Unescape(rule.start, tabs);
  rule.end = Unescape(rule.end, tabs);
  return rule;
}

// A marker to find in a page: ASCII letters compared without case, the
// bytes of a double-byte character exactly. Every byte of the page is a
// candidate start.
class Marker {
 public:
  explicit Marker(std::string_view text) : m_text(text), m_exact(text.size(), false) {
    for (size_t i = 0; i < text.size();) {
      const size_t length = web::CharLength(text, i);
      if (length == 2) m_exact[i] = m_exact[i + 1] = true;
      i += length;
    }
  }

  bool empty() const { return m_text.empty(); }
  size_t size() const { return m_text.size(); }

  // First match wholly inside [from, limit); npos when there is none.
  size_t Find(std::string_view hay, size_t from, size_t limit = npos) const {
    limit = std::min(limit, hay.size());
    if (m_text.empty()) return from <= limit ? from : npos;
    for (size_t p = from; p < limit && m_text.size() <= limit - p; ++p) {
      if (MatchesAt(hay, p)) return p;
    }
    return npos;
  }

 private:
  bool MatchesAt(std::string_view hay, size_t p) const {
    for (size_t k = 0; k < m_text.size(); ++k) {
      const char a = hay[p + k];
      const char b = m_text[k];
      if (m_exact[k] ? a != b : FoldAscii(a) != FoldAscii(b)) return false;
    }
    return true;
  }

  std::string m_text;
  std::vector<bool> m_exact;
};

const Marker kCommentOpen("<!--");
const Marker kCommentClose("-->");

// The next comment at or after `from` that holds `inside`: its "<!--" and
// "-->" positions. False when there is none.
bool FindCommentHolding(std::string_view page, const Marker& inside, size_t from, size_t& open,
                        size_t& close) {
  while (true) {
    open = kCommentOpen.Find(page, from);
    if (open == npos) return false;
    close = kCommentClose.Find(page, open + 4);
    if (close == npos) return false;
    if (inside.Find(page, open + 4, close) != npos) return true;
    from = close + 3;
  }
}

// The page without the rule's blocks; false when nothing was removed.
bool RemoveBlocks(std::string_view page, const AdRule& rule, std::string& out) {
  if (!rule.endInComment && rule.end.empty()) return false;
  const Marker start(rule.start);
  const Marker end(rule.end);
  bool removed = false;
  size_t copied = 0;
  size_t pos = 0;
  while (true) {
    size_t blockStart = 0;
    size_t startMatch = 0;  // where the search for the end begins
    if (rule.startInComment) {
      size_t open = 0;
      size_t close = 0;
      if (!FindCommentHolding(page, start, pos, open, close)) break;
      blockStart = open;
      startMatch = close;
    } else {
      blockStart = start.Find(page, pos);
      if (blockStart == npos) break;
      startMatch = blockStart;
    }

    size_t blockEnd = 0;
    if (rule.endInComment) {
      size_t open = 0;
      size_t close = 0;
      if (!FindCommentHolding(page, end, startMatch, open, close)) break;
      blockEnd = close + 3;
    } else {
      const size_t found = end.Find(page, blockStart);
      if (found == npos) break;
      blockEnd = found + end.size();
    }

    // The search goes on where the block was: right after it.
    out.append(page.substr(copied, blockStart - copied));
    copied = blockEnd;
    pos = blockEnd;
    removed = true;
  }
  if (removed) out.append(page.substr(copied));
  return removed;
}

void ApplyRule(MemBuffer& page, const AdRule& rule) {
  const int size = page.size();
  if (rule.beforeHtml) {
    const int html = page.FindText("<html", 0, size, 0);
    if (html <= 0) return;
    const int doctype = page.FindText("<!doctype", 0, html, 0);
    if (doctype == 0) return;
    page.Delete(0, doctype > 0 ? doctype : html);
  } else if (rule.afterHtml) {
    const int close = page.FindText("</html>", 0, size, 0);
    if (close > 0) page.Delete(close + 7, size - close - 7);
  } else {
    std::string out;
    if (RemoveBlocks(page.view(), rule, out)) page = MemBuffer(out);
  }
}

}  // namespace

AdRuleFields ParseAdRule(std::string_view rule) {
  std::string rest(rule);
  AdRuleFields fields;
  fields.server = TakeField(rest);
  fields.start = TakeField(rest);
  fields.startInComment = TakeField(rest) == "1";
  fields.end = TakeField(rest);
  fields.endInComment = TakeField(rest) == "1";
  fields.beforeHtml = TakeField(rest) == "1";
  fields.afterHtml = TakeField(rest) == "1";
  return fields;
}

std::string FormatAdRule(const AdRuleFields& f) {
  auto flag = [](bool set) { return set ? "1;" : "0;"; };
  return f.server + ";" + f.start + ";" + flag(f.startInComment) + f.end + ";" +
         flag(f.endInComment) + flag(f.beforeHtml) + flag(f.afterHtml);
}

void ApplyAdRules(MemBuffer& page, std::string_view serverName,
                  const std::vector<std::string>& rules, TabEscape tabs) {
  for (const std::string& text : rules) {
    // The server field decides first, so rules for other servers cost a
    // single search per page.
    const std::string_view server = std::string_view(text).substr(0, text.find(';'));
    if (serverName.find(server) == npos) continue;
    const AdRule rule = ParseRule(text, tabs);
    ApplyRule(page, rule);
  }
}
