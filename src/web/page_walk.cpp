/*
 * Walks a page, style sheet or script for links. WalkPage steps from '<' to '<', hands each start
 * tag's attributes to WalkTag, and scans style and inline-script content. Every URL value goes
 * through Link, which reports it and asks LocalLinkFor for its local form. A changed value is
 * written back through PageEdits::Replace at its m_text position shifted by m_delta, in increasing
 * position. Edits inside one value or element are gathered as TextEdits and applied together.
 */
#include "web/page_walk.h"

#include <cstring>
#include <utility>

#include "web/char_refs.h"
#include "web/css_links.h"
#include "web/script_strings.h"

namespace {

constexpr size_t npos = std::string_view::npos;

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

size_t FindByte(std::string_view text, char c, size_t from) {
  if (from >= text.size()) return npos;
  const void* hit = std::memchr(text.data() + from, c, text.size() - from);
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : npos;
}

// The "</name" that ends a raw-text element (letters folded), or npos.
size_t FindEndTag(std::string_view text, size_t from, std::string_view lowerName) {
  // Only the name's bytes are compared, so "</style" also matches "</STYLE " and "</styles"; the
  // length check keeps the reads inside the text.
  size_t p = from;
  while ((p = FindByte(text, '<', p)) != npos) {
    if (p + 1 < text.size() && text[p + 1] == '/' && p + 2 + lowerName.size() <= text.size()) {
      bool same = true;
      for (size_t i = 0; i < lowerName.size() && same; ++i) {
        same = Fold(text[p + 2 + i]) == lowerName[i];
      }
      if (same) return p;
    }
    ++p;
  }
  return npos;
}

std::string FoldedName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = Fold(c);
  return out;
}

// Leading and trailing blanks, which a browser strips from a URL value.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsHtmlBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsHtmlBlank(s.back())) s.remove_suffix(1);
  return s;
}

// True when the value names a scheme other than http and https
// ("mailto:", "javascript:", "data:"): such a link is never fetched, and
// its bytes stay as they are.
bool HasOtherScheme(std::string_view value) {
  size_t i = 0;
  while (i < value.size()) {
    const char c = value[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!(letter || (i > 0 && other))) break;
    ++i;
  }
  if (i == 0 || i >= value.size() || value[i] != ':') return false;
  const std::string scheme = FoldedName(value.substr(0, i));
  return scheme != "http" && scheme != "https";
}

// Applies edits (in order, relative to `text`) to a copy of `text`.
template <typename Edit>
std::string Apply(std::string_view text, const std::vector<Edit>& edits) {
  // Each edit must start at or after the previous one's end; "a(b)c" with {2, 3, "XY"} gives
  // "a(XY)c".
  std::string out;
  out.reserve(text.size() + 16);
  size_t cursor = 0;
  for (const Edit& edit : edits) {
    out.append(text.substr(cursor, edit.start - cursor));
    out.append(edit.text);
    cursor = edit.end;
  }
  out.append(text.substr(cursor));
  return out;
}

// A script string written back between its own quotes.
std::string EncodeScriptString(std::string_view value, char quote) {
  // With quote '"', the value a"b becomes a\"b.
  std::string out;
  for (const char c : value) {
    if (c == quote || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The elements whose text is no markup, and how their text is read.
enum class RawText { kNone, kScript, kStyle, kText };

RawText RawTextOf(std::string_view lowerName) {
  if (lowerName == "script") return RawText::kScript;
  if (lowerName == "style") return RawText::kStyle;
  if (lowerName == "textarea" || lowerName == "title" || lowerName == "xmp") return RawText::kText;
  return RawText::kNone;
}

}  // namespace

// m_reader starts on an empty view because m_text is set only in the body. A plain-search
// reference gets its own copy, so positions stay those of the starting text. Otherwise the walk
// reads the page itself, which SplicedPageEdits leaves unchanged until Commit.
PageWalker::PageWalker(PageEdits& edits, LinkSink& sink, const RewriteRules& rules)
    : m_edits(edits), m_sink(sink), m_rules(rules), m_reader(std::string_view()) {
  if (edits.PlainSearches()) {
    m_copy = edits.Text().str();
    m_text = m_copy;
  } else {
    m_text = edits.Text().view();
  }
  m_reader = TagReader(m_text);
}

// Adds the change in length so far: after 10 bytes became 25, m_delta is 15 and [100, 120) is
// passed as [115, 135). With SplicedPageEdits it stays 0.
void PageWalker::Replace(size_t start, size_t end, std::string_view text) {
  m_delta += m_edits.Replace(static_cast<int>(static_cast<long long>(start) + m_delta),
                             static_cast<int>(static_cast<long long>(end) + m_delta), text);
}

void PageWalker::ApplyToPage(size_t offset, const std::vector<TextEdit>& edits) {
  for (const TextEdit& edit : edits) Replace(offset + edit.start, offset + edit.end, edit.text);
}

void PageWalker::WalkPage(bool collectLinks) {
  const std::string_view text = m_text;
  const size_t size = text.size();
  size_t pos = 0;
  StartTag tag;
  while (pos < size && !m_sink.Stopped()) {
    const size_t lt = FindByte(text, '<', pos);
    if (lt == npos) return;
    if (text.compare(lt, 4, "<!--") == 0) {
      // "<!-->" and "<!--->" are whole comments, as in a browser.
      const size_t close = text.find("-->", lt + 2);
      // An unterminated comment hides nothing after its "<!--".
      pos = close == npos ? lt + 4 : close + 3;
      continue;
    }
    // Declarations, processing instructions and end tags carry no links and are skipped to their
    // '>'. When no '>' is left, nothing more can be a tag.
    const char next = lt + 1 < size ? text[lt + 1] : '\0';
    if (next == '!' || next == '?' || next == '/') {
      const size_t gt = FindByte(text, '>', lt + 1);
      if (gt == npos) return;
      pos = gt + 1;
      continue;
    }
    if (!m_reader.Read(lt, tag)) {
      pos = lt + 1;
      continue;
    }
    // A tag the page never closes is no tag.
    if (tag.end >= size) return;
    WalkTag(tag, collectLinks);
    pos = tag.end + 1;

    // The name is folded, so <SCRIPT> also starts raw text. That text runs to the matching end
    // tag, or to the page's end, and is never read as markup; textarea, title and xmp text is only
    // skipped.
    const std::string name = FoldedName(m_reader.Name(tag));
    const RawText raw = RawTextOf(name);
    if (raw == RawText::kNone) continue;
    const size_t close = FindEndTag(text, pos, name);
    const size_t contentEnd = close == npos ? size : close;
    const std::string_view content = text.substr(pos, contentEnd - pos);
    std::vector<TextEdit> edits;
    if (raw == RawText::kStyle) {
      CssLinks(content, collectLinks, edits);
    } else if (raw == RawText::kScript && FindAttribute(m_reader, tag, "src") == nullptr) {
      // A script with a src runs that file, never its own text.
      ScriptLinks(content, collectLinks, true, edits);
    }
    // Content edits come after the tag's own edits, which keeps Replace in order. pos then stops
    // at the end tag, which the '/' branch skips.
    ApplyToPage(pos, edits);
    pos = contentEnd;
  }
}

void PageWalker::WalkTag(const StartTag& tag, bool collectLinks) {
  for (const TagAttribute& attribute : tag.attributes) {
    if (m_sink.Stopped()) return;
    const AttributeRole role = ClassifyAttribute(m_reader, tag, attribute);
    // Text values are skipped before decoding. A changed value replaces the raw bytes [valueStart,
    // valueEnd), encoded for the attribute's own quote.
    if (role.role == ValueRole::kText) continue;
    std::string value = DecodeCharacterReferences(m_reader.Value(attribute));
    if (WalkAttribute(role, value, collectLinks)) {
      Replace(attribute.valueStart, attribute.valueEnd,
              EncodeAttributeValue(value, attribute.quote));
    }
  }
}

bool PageWalker::WalkAttribute(const AttributeRole& role, std::string& value, bool collectLinks) {
  switch (role.role) {
    case ValueRole::kText:
      return false;
    case ValueRole::kUrl: {
      // background and applet code values without a "." are rarely files.
      if (role.kind == LINK_OTHER && value.find('.') == npos) return false;
      return Link(value, role.kind, role.hint, collectLinks);
    }
    case ValueRole::kSrcset:
      return WalkSrcset(value, collectLinks);
    case ValueRole::kList:
      return WalkList(value, collectLinks);
    case ValueRole::kRefresh:
      return WalkRefresh(value, collectLinks);
    case ValueRole::kStyle: {
      // The edits are relative to the decoded value, so they are applied to it and the whole value
      // is written back.
      std::vector<TextEdit> edits;
      CssLinks(value, collectLinks, edits);
      if (edits.empty()) return false;
      value = Apply(value, edits);
      return true;
    }
    case ValueRole::kScript: {
      std::vector<TextEdit> edits;
      ScriptLinks(value, collectLinks, true, edits);
      if (edits.empty()) return false;
      value = Apply(value, edits);
      return true;
    }
  }
  return false;
}

bool PageWalker::WalkSrcset(std::string& value, bool collectLinks) {
  std::vector<TextEdit> edits;
  for (const SrcsetCandidate& candidate : SplitSrcset(value)) {
    std::string url = value.substr(candidate.start, candidate.end - candidate.start);
    // When collecting, Link has already reported the URL, so a candidate whose rewrite is dropped
    // below is still queued.
    if (Link(url, LINK_SRC, KIND_OTHER, collectLinks)) {
      // A candidate's URL must not hold a blank or end in a comma.
      if (url.find_first_of(" \t\n\f\r") != npos || url.ends_with(",")) continue;
      edits.push_back({candidate.start, candidate.end, std::move(url)});
    }
  }
  if (edits.empty()) return false;
  value = Apply(value, edits);
  return true;
}

bool PageWalker::WalkList(std::string& value, bool collectLinks) {
  // Comma-separated file names; short names with two-letter extensions are
  // rarely files.
  std::vector<TextEdit> edits;
  size_t from = 0;
  // The loop uses <= so the part after a final comma is read too. For "a.swf,b.swf" the parts are
  // [0, 5) and [6, 11), then from becomes 12.
  while (from <= value.size() && !m_sink.Stopped()) {
    size_t comma = value.find(',', from);
    if (comma == npos) comma = value.size();
    std::string element = value.substr(from, comma - from);
    // A file name has no '@' and has a '/' or a '.' after its first byte; "x.gif" qualifies, but
    // "x.js" is left out for its two-letter extension.
    const bool looksLikeFile =
        element.find('@') == npos && (element.find('/') != npos || element.find('.', 1) != npos);
    const size_t dot = element.rfind('.');
    const bool twoLetterExtension = dot != npos && element.size() - dot - 1 == 2;
    if (looksLikeFile && !twoLetterExtension &&
        Link(element, LINK_LIST, KIND_OTHER, collectLinks)) {
      edits.push_back({from, comma, std::move(element)});
    }
    from = comma + 1;
  }
  if (edits.empty()) return false;
  value = Apply(value, edits);
  return true;
}

bool PageWalker::WalkRefresh(std::string& value, bool collectLinks) {
  // "5; url=next.html", "0;URL='next.html'"
  const std::string folded = FoldedName(value);
  // FoldedName keeps each byte's position, so an index into `folded` is also an index into
  // `value`. Each "url" is tried until one is followed, after blanks, by '='.
  size_t url = folded.find("url");
  while (url != npos) {
    size_t p = url + 3;
    while (p < value.size() && IsHtmlBlank(value[p])) ++p;
    if (p < value.size() && value[p] == '=') {
      url = p + 1;
      break;
    }
    url = folded.find("url", url + 3);
  }
  if (url == npos) return false;
  size_t start = url;
  while (start < value.size() && IsHtmlBlank(value[start])) ++start;
  size_t end = value.size();
  // For "0;URL='next.html'", '=' is at 5 and start 6 is a quote; the closing quote at 16 gives [7,
  // 16), "next.html". Without a closing quote the link runs to the end.
  if (start < end && (value[start] == '"' || value[start] == '\'')) {
    const size_t close = value.find(value[start], start + 1);
    ++start;
    if (close != npos) end = close;
  }
  std::string link = value.substr(start, end - start);
  if (!Link(link, LINK_REFRESH, KIND_OTHER, collectLinks)) return false;
  value.replace(start, end - start, link);
  return true;
}

void PageWalker::CssLinks(std::string_view css, bool collectLinks, std::vector<TextEdit>& edits) {
  for (const CssLink& found : FindCssLinks(css)) {
    if (m_sink.Stopped()) return;
    // The value is decoded for Link and re-encoded with its own quote. An @import target is hinted
    // as a style sheet.
    std::string url = DecodeCssValue(css.substr(found.start, found.end - found.start));
    if (Link(url, LINK_OTHER, found.isImport ? KIND_CSS : KIND_OTHER, collectLinks)) {
      edits.push_back({found.start, found.end, EncodeCssValue(url, found.quote)});
    }
  }
}

void PageWalker::ScriptLinks(std::string_view script, bool collectLinks, bool inPage,
                             std::vector<TextEdit>& edits) {
  // A script file is shared by the pages that load it: only paths with a
  // "/" count there.
  for (ScriptLink& found : FindScriptLinks(script, !inPage)) {
    if (m_sink.Stopped()) return;
    const bool absolute = found.url.find("://") != npos || found.url.starts_with("//");
    const bool asWritten = found.url == script.substr(found.start, found.end - found.start);
    // A string is rewritten only when it is in a page, its URL is absolute, and the found URL
    // equals its raw bytes. Any other string is only reported, and only when collecting.
    if (!inPage || !absolute || !asWritten) {
      if (collectLinks) ReportLink(found.url, LINK_OTHER, KIND_OTHER);
      continue;
    }
    if (Link(found.url, LINK_OTHER, KIND_OTHER, collectLinks)) {
      edits.push_back({found.start, found.end, EncodeScriptString(found.url, found.quote)});
    }
  }
}

bool PageWalker::Link(std::string& url, LinkKind kind, FileKind hint, bool collectLinks) {
  const std::string_view trimmed = TrimBlanks(url);
  // A fragment only points into the page itself.
  if (trimmed.empty() || trimmed.front() == '#') return false;
  // A link with another scheme is still reported when collecting but is never rewritten.
  const bool rewrite = m_rules.mode != 2 && !HasOtherScheme(trimmed);
  if (!collectLinks && !rewrite) return false;
  // Read once, for the queue and for the rewrite.
  const size_t hash = trimmed.find('#');
  FoundLink found =
      ReadFoundLink(std::string(trimmed.substr(0, hash)), m_sink.Context(), m_sink.BaseTag());
  if (collectLinks) m_sink.Report(rewrite ? found : std::move(found), kind, hint);
  if (!rewrite || m_sink.Stopped()) return false;
  const std::string_view fragment = hash == npos ? std::string_view() : trimmed.substr(hash);
  std::string rewritten;
  // An unchanged result returns false, so the value keeps its original bytes. A rewritten value
  // loses the blanks trimmed above.
  if (!LocalLinkFor(found, fragment, kind, m_rules, rewritten) || rewritten == trimmed) {
    return false;
  }
  url = std::move(rewritten);
  return true;
}

void PageWalker::ReportLink(std::string_view url, LinkKind kind, FileKind hint) {
  const std::string_view trimmed = TrimBlanks(url);
  if (trimmed.empty() || trimmed.front() == '#') return;
  m_sink.Report(std::string(trimmed.substr(0, trimmed.find('#'))), kind, hint);
}

void PageWalker::WalkStyleSheet() {
  std::vector<TextEdit> edits;
  CssLinks(m_text, true, edits);
  ApplyToPage(0, edits);
}

void PageWalker::WalkScript() {
  std::vector<TextEdit> edits;
  // With inPage false, every found string is only reported, so edits stays empty and this walk
  // leaves the script's bytes as they are.
  ScriptLinks(m_text, true, false, edits);
}
