/*
 * Decides how the value of one attribute of a start tag is read and what kind of link it holds,
 * and splits srcset values into URL spans. ClassifyAttribute folds the tag and attribute names,
 * then tests the attribute name in a fixed order. An href goes through ClassifyHref, and an href
 * of a link tag through ClassifyLinkHref, which also reads that tag's rel and as attributes. An
 * attribute without a value, or one matching no rule, gets the default role, kText. SplitSrcset
 * returns offsets into the value, not copies.
 */
#include "web/markup_links.h"

#include <string>

namespace {

// The HTML white space set: space, tab, LF, FF and CR.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Folds ASCII letters only; bytes of 0x80 or more pass unchanged.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Fold(c);
  return out;
}

// True when the blank-separated list `value` holds `token` (folded).
bool HasToken(std::string_view value, std::string_view token) {
  // Each pass skips blanks, then takes one run of non-blanks as a token, so "icon  shortcut"
  // yields "icon" and "shortcut", and an empty or all-blank value yields false.
  size_t p = 0;
  while (p < value.size()) {
    while (p < value.size() && IsBlank(value[p])) ++p;
    const size_t start = p;
    while (p < value.size() && !IsBlank(value[p])) ++p;
    if (p > start && NameIs(value.substr(start, p - start), token)) return true;
  }
  return false;
}

std::string_view AttributeValue(const TagReader& reader, const StartTag& tag,
                                std::string_view lowerName) {
  const TagAttribute* attribute = FindAttribute(reader, tag, lowerName);
  // A missing attribute reads as an empty value, so the rel and as tests simply find no token.
  return attribute ? reader.Value(*attribute) : std::string_view();
}

AttributeRole Url(LinkKind kind, FileKind hint = KIND_OTHER) {
  return {ValueRole::kUrl, kind, hint};
}

// <link rel=... href>: resources the page loads are embedded files; the
// rest (next, prev, alternate, index, search, ...) are pages to navigate
// to. Hints of an origin only (dns-prefetch, preconnect) name no file.
AttributeRole ClassifyLinkHref(const TagReader& reader, const StartTag& tag) {
  const std::string_view rel = AttributeValue(reader, tag, "rel");
  // Tested before every other rel token, so "preconnect stylesheet" still names no file.
  if (HasToken(rel, "dns-prefetch") || HasToken(rel, "preconnect")) return {};
  if (HasToken(rel, "stylesheet")) return Url(LINK_SRC, KIND_CSS);
  if (HasToken(rel, "modulepreload")) return Url(LINK_SRC, KIND_SCRIPT);
  // The as attribute supplies the hint; any other as value, or none, gives an embedded file of
  // unknown kind.
  if (HasToken(rel, "preload") || HasToken(rel, "prefetch")) {
    const std::string_view as = AttributeValue(reader, tag, "as");
    if (NameIs(as, "style")) return Url(LINK_SRC, KIND_CSS);
    if (NameIs(as, "script")) return Url(LINK_SRC, KIND_SCRIPT);
    return Url(LINK_SRC);
  }
  for (const char* embedded : {"icon", "apple-touch-icon", "apple-touch-icon-precomposed",
                               "mask-icon", "manifest", "image_src", "fluid-icon"}) {
    if (HasToken(rel, embedded)) return Url(LINK_SRC);
  }
  // Any rel not listed above, an empty or missing rel included, is a page to navigate to.
  return Url(LINK_HREF);
}

// href and xlink:href: a navigation link except where the element loads
// what it names (SVG image and use, an SVG script, a style sheet link).
AttributeRole ClassifyHref(const std::string& tagName, const TagReader& reader,
                           const StartTag& tag) {
  // The base tag is read on its own before the walk; it is no link.
  if (tagName == "base") return {};
  if (tagName == "link") return ClassifyLinkHref(reader, tag);
  // Names are folded, so the SVG element feImage matches "feimage".
  if (tagName == "image" || tagName == "use" || tagName == "feimage") return Url(LINK_SRC);
  if (tagName == "script") return Url(LINK_SRC, KIND_SCRIPT);
  return Url(LINK_HREF);
}

}  // namespace

AttributeRole ClassifyAttribute(const TagReader& reader, const StartTag& tag,
                                const TagAttribute& attribute) {
  // A bare attribute such as "src" with no "=" has nothing to follow.
  if (!attribute.hasValue) return {};
  const std::string tagName = Folded(reader.Name(tag));
  const std::string name = Folded(reader.Name(attribute));

  if (name == "href" || name == "xlink:href") return ClassifyHref(tagName, reader, tag);
  if (name == "src") {
    if (tagName == "script") return Url(LINK_SRC, KIND_SCRIPT);
    return Url(LINK_SRC);
  }
  if (name == "lowsrc" || name == "dynsrc" || name == "data-src" || name == "data-original" ||
      name == "data-lazy-src" || name == "poster") {
    return Url(LINK_SRC);
  }
  if (name == "srcset" || name == "data-srcset") return {ValueRole::kSrcset, LINK_SRC, KIND_OTHER};
  if (name == "data" && tagName == "object") return Url(LINK_SRC);
  if (name == "background") return Url(LINK_OTHER);
  if (name == "action" && tagName == "form") return Url(LINK_HREF);
  if (name == "formaction") return Url(LINK_HREF);
  if (name == "code" && (tagName == "applet" || tagName == "object" || tagName == "embed")) {
    return Url(LINK_OTHER);
  }
  if (name == "archive") return {ValueRole::kList, LINK_LIST, KIND_OTHER};
  if (name == "value" && tagName == "param") return {ValueRole::kList, LINK_LIST, KIND_OTHER};
  // Only a refresh meta carries a link; the content of a description meta stays text.
  if (name == "content" && tagName == "meta" &&
      NameIs(AttributeValue(reader, tag, "http-equiv"), "refresh")) {
    return {ValueRole::kRefresh, LINK_REFRESH, KIND_OTHER};
  }
  if (name == "style") return {ValueRole::kStyle, LINK_STYLE, KIND_OTHER};
  // The length test keeps an attribute named just "on" from counting as an event handler;
  // "onclick" does.
  if (name.size() > 2 && name.starts_with("on"))
    return {ValueRole::kScript, LINK_OTHER, KIND_OTHER};
  return {};
}

std::vector<SrcsetCandidate> SplitSrcset(std::string_view value) {
  std::vector<SrcsetCandidate> candidates;
  size_t p = 0;
  while (p < value.size()) {
    while (p < value.size() && (IsBlank(value[p]) || value[p] == ',')) ++p;
    if (p >= value.size()) break;
    const size_t start = p;
    while (p < value.size() && !IsBlank(value[p])) ++p;
    size_t end = p;
    bool commaEnded = false;
    // Commas at the end of the run belong to no URL: "a.jpg," gives [0, 5).
    while (end > start && value[end - 1] == ',') {
      --end;
      commaEnded = true;
    }
    if (end > start) candidates.push_back({start, end});
    // A URL that ended in a comma has no descriptor, so the next pass starts a new candidate.
    if (commaEnded) continue;
    // The descriptor runs to the next comma outside parentheses.
    int depth = 0;
    // Inside parentheses a comma does not end the descriptor; a ")" without a matching "(" leaves
    // the depth at zero.
    while (p < value.size()) {
      const char c = value[p];
      if (c == '(') ++depth;
      if (c == ')' && depth > 0) --depth;
      if (c == ',' && depth == 0) break;
      ++p;
    }
  }
  return candidates;
}
