// The one way a link found on a page reaches the crawl queue.
//
// Thread: the crawl worker (or a tool's own job on the UI thread).
#pragma once

#include <string>

#include "web/link_context.h"
#include "web/url_model.h"

// The longest URL a found link may have to be queued (after normalising);
// a longer one is recorded as excluded.
constexpr size_t kMaxQueuedUrlLength = 2048;

// A link found on a page, read once for its two uses: the crawl queue
// (AddFoundLink) and the saved page's rewrite (LocalLinkFor).
struct FoundLink {
  std::string written;    // as found, without its fragment
  std::string unwrapped;  // `written` with a jump link's wrapper removed
  std::string url;        // `unwrapped` normalised against the page; empty when refused
  // Deeper than the depth limit: `url` is kept for the saved page's link
  // (a deeper crawl saves the file there) but the link is not queued.
  bool tooDeep = false;
};

// Reads `link` (without its fragment) against the page of `context`.
FoundLink ReadFoundLink(std::string link, const LinkContext& context, const BaseTagState& baseTag);

// Unwraps a jump link, drops short bulletin-board navigation links found in
// `href`s ("l50", "./l50", "read/50"), records a link with a scheme other
// than "http://" as excluded, normalises the rest against the page and, if
// it survives, pushes it at the front of the queue with flags 0 and the
// page's URL as referrer, as a navigation link (KIND_LINK) when found in an
// href, action or refresh and as an embedded file (KIND_EMBEDDED) otherwise; `referrerIsPage`
// (strings of a Flash file) uses instead the Referer sent for the page, the page that embedded the
// file. `readAs` (a FileKind) is what the linking markup says the target
// is, KIND_OTHER when it says nothing. Returns true when an entry was
// handed to the crawl.
bool AddFoundLink(std::string link, LinkKind kind, bool referrerIsPage, LinkContext& context,
                  const BaseTagState& baseTag, FileKind readAs = KIND_OTHER);
// The same for a link already read against the page of `context`.
bool AddFoundLink(FoundLink link, LinkKind kind, bool referrerIsPage, LinkContext& context,
                  FileKind readAs = KIND_OTHER);

// The navigation filter on its own: true for the short page-number links of
// bulletin boards that are not followed when found in an `href`.
bool IsBoardNavigationLink(std::string_view link);

// True for the schemes the crawl fetches: "http://" and "https://" (exact
// case). Links with any other scheme are never fetched, so never saved.
bool HasFollowedScheme(std::string_view url);

// The kind of the queue entry a found link of `kind` becomes (UrlEntry's
// LinkKindValue). The admission rules and the "never saved" prediction both
// read it, so they agree.
int QueuedEntryKind(LinkKind kind);
