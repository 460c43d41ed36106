#include "web/found_links.h"

#include "web/link_normaliser.h"
#include "web/sjis_text.h"
#include "web/url_scheme.h"

bool IsBoardNavigationLink(std::string_view link) {
  const size_t slash = link.rfind('/');
  const size_t s = slash == std::string_view::npos ? 0 : slash;
  if (link.size() <= s + 1 || link.size() - s > 4) return false;
  for (size_t i = s + 1; i < link.size(); ++i) {
    const char c = link[i];
    if (!((c >= '0' && c <= '9') || c == '-' || c == 'n' || c == 'l')) return false;
  }
  return true;
}

FoundLink ReadFoundLink(std::string link, const LinkContext& context, const BaseTagState& baseTag) {
  FoundLink found;
  found.written = std::move(link);
  found.unwrapped = found.written;
  if (web::Contains(found.unwrapped, "?")) StripRedirectWrapper(found.unwrapped);
  found.url = found.unwrapped;
  if (!NormaliseLink(found.url, context, baseTag, &found.tooDeep)) found.url.clear();
  return found;
}

bool AddFoundLink(std::string link, LinkKind kind, bool referrerIsPage, LinkContext& context,
                  const BaseTagState& baseTag, FileKind readAs) {
  return AddFoundLink(ReadFoundLink(std::move(link), context, baseTag), kind, referrerIsPage,
                      context, readAs);
}

bool AddFoundLink(FoundLink link, LinkKind kind, bool referrerIsPage, LinkContext& context,
                  FileKind readAs) {
  if (kind == LINK_HREF && IsBoardNavigationLink(link.unwrapped)) return false;

  const size_t scheme = link.unwrapped.find("://");
  // Only the web's two schemes are fetched; any other is listed, never
  // queued.
  if (scheme != std::string::npos && scheme > 0 && !web::Contains(link.unwrapped, "http://") &&
      !web::Contains(link.unwrapped, "https://")) {
    context.RecordExcluded(link.unwrapped);
    return false;
  }
  if (link.url.empty() || link.tooDeep) return false;
  // A site can make its URLs grow without end (each page linking a longer
  // name); such a URL is listed, never queued.
  if (link.url.size() > kMaxQueuedUrlLength) {
    context.RecordExcluded(link.url);
    return false;
  }

  UrlEntry entry;
  entry.url = std::move(link.url);
  entry.kind = QueuedEntryKind(kind);
  entry.referrer = referrerIsPage ? context.PageReferrer() : context.PageUrl();
  entry.flags = 0;
  entry.readAs = readAs == KIND_OTHER ? -1 : readAs;
  context.PushFoundLink(entry);
  return true;
}

bool HasFollowedScheme(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

int QueuedEntryKind(LinkKind kind) {
  // What the markup does with the target decides which of the crawl's
  // switches apply to it: anchors, forms and refreshes navigate, every
  // other link is loaded by the page.
  return kind == LINK_HREF || kind == LINK_REFRESH ? KIND_LINK : KIND_EMBEDDED;
}
