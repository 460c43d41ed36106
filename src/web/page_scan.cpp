/*
 * Connects the walk to the link queue. LinkSink forwards each found link to AddFoundLink with the
 * page's context and base tag, ScriptPageContext makes a script's links resolve against its
 * referring page, and ReadBaseTag fills the base-tag state both of them use.
 */
#include "web/page_scan.h"

#include <utility>

#include "web/char_refs.h"
#include "web/found_links.h"
#include "web/link_normaliser.h"
#include "web/tag_attributes.h"
#include "web/text_search.h"
#include "web/url_split.h"

void LinkSink::Report(std::string link, LinkKind kind, FileKind readAs, bool referrerIsPage) {
  AddFoundLink(std::move(link), kind, referrerIsPage, m_context, m_baseTag, readAs);
}

void LinkSink::Report(FoundLink link, LinkKind kind, FileKind readAs) {
  // The link was already read against the page and its base tag, so no base tag is passed again.
  AddFoundLink(std::move(link), kind, false, m_context, readAs);
}

bool LinkSink::Normalises(std::string_view link) const {
  std::string copy(link);
  return NormaliseLink(copy, m_context, m_baseTag);
}

ScriptPageContext::ScriptPageContext(LinkContext& script) : ForwardingLinkContext(script) {
  m_page = script.PageReferrer();
  if (m_page.empty()) m_page = script.PageUrl();
  // The wrapped context's host is reused when the script stands for itself; otherwise the host is
  // taken from the referring URL.
  m_host = m_page == script.PageUrl() ? script.PageHost() : HostWithPort(m_page);
}

bool ReadBaseTag(MemBuffer& page, BaseTagState& state, bool removeTag) {
  state = BaseTagState{};
  const std::string_view text = page.view();
  static const TextSearch kBaseTag("<base");
  TagReader reader(text);
  StartTag tag;
  int from = 0;
  while (true) {
    const int base = kBaseTag.Find(page, from, page.size());
    if (base < 0) return false;
    // Stepping past "<base" lets the loop reach a later tag, for instance after a "<basefont" that
    // NameIs rejects.
    from = base + 5;
    if (!reader.Read(static_cast<size_t>(base), tag) || !NameIs(reader.Name(tag), "base")) {
      continue;
    }
    if (tag.end >= text.size()) return false;
    const TagAttribute* href = FindAttribute(reader, tag, "href");
    if (href == nullptr) continue;

    std::string value = DecodeCharacterReferences(reader.Value(*href));
    const size_t scheme = value.find("://");
    if (scheme == std::string::npos || scheme == 0) return false;
    // "http://host" names the host's root; cutting after its last "/" would
    // leave the bare scheme.
    if (value.find('/', scheme + 3) == std::string::npos) value += '/';
    value.resize(value.rfind('/') + 1);

    state.found = true;
    state.directory = std::move(value);
    if (removeTag) page.Delete(base, static_cast<int>(tag.end) - base + 1);
    return true;
  }
}
