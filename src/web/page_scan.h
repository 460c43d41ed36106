// What the page walk shares with the rest of the page processor: the sink
// found links go to, the context a script's links resolve in, and the base
// tag.
//
// Thread: the crawl worker (or a tool's own job on the UI thread).
#pragma once

#include <string>
#include <string_view>

#include "base/mem_buffer.h"
#include "web/found_links.h"
#include "web/link_context.h"
#include "web/url_model.h"

// Where found links go: AddFoundLink with the page's base tag. Also the
// stop flag the scanning loops poll.
class LinkSink {
 public:
  LinkSink(LinkContext& context, const BaseTagState& baseTag)
      : m_context(context), m_baseTag(baseTag) {}

  // `readAs` is what the markup says the target is (KIND_CSS for a style
  // sheet, KIND_SCRIPT for a script), KIND_OTHER when it says nothing.
  void Report(std::string link, LinkKind kind, FileKind readAs = KIND_OTHER,
              bool referrerIsPage = false);
  // A link already read against this sink's page and base tag.
  void Report(FoundLink link, LinkKind kind, FileKind readAs = KIND_OTHER);
  // True when NormaliseLink accepts (a copy of) the link.
  bool Normalises(std::string_view link) const;
  bool Stopped() const { return m_context.IsStopRequested(); }
  const LinkContext& Context() const { return m_context; }
  const BaseTagState& BaseTag() const { return m_baseTag; }

 private:
  LinkContext& m_context;
  const BaseTagState& m_baseTag;
};

// The context of a script file's links: a browser resolves the strings of
// a script against the page that runs it, so the links of the script are
// those of the page that linked to it (the Referer sent for the script),
// resolved against that page and requested with it as their Referer. A
// script fetched without a Referer (a start URL) stands for itself.
// Everything else is the wrapped context's.
class ScriptPageContext : public ForwardingLinkContext {
 public:
  explicit ScriptPageContext(LinkContext& script);

  std::string PageUrl() const override { return m_page; }
  std::string PageHost() const override { return m_host; }
  std::string PageReferrer() const override { return m_page; }

 private:
  std::string m_page;
  std::string m_host;
};

// Finds the first <base> tag with an href and reads an absolute base URL
// from it (character references decoded). On success `state` holds its
// directory (through the last "/"; a bare host is its root) and, when
// `removeTag`, the tag is cut out of the page. On failure `state` is reset
// and the page is unchanged.
bool ReadBaseTag(MemBuffer& page, BaseTagState& state, bool removeTag);
