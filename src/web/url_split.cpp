/*
 * Finds the authority between "://" (or the start of the URL) and the first "/" or "?". It drops
 * any user information up to the last "@", and ends the host at the port colon. For a bracketed
 * IPv6 literal it looks for that colon only after the "]". SplitUrl copies these views into
 * strings and adds a leading "/" to the path.
 */
#include "web/url_split.h"

#include "base/text_helpers.h"

UrlViews SplitUrlViews(std::string_view url) {
  UrlViews parts;
  size_t begin = url.find("://");
  begin = begin == std::string_view::npos ? 0 : begin + 3;
  size_t end = FindAnyByte(url, "/?", begin);
  if (end == std::string_view::npos) end = url.size();

  std::string_view authority = url.substr(begin, end - begin);
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  parts.hostAndPort = authority;

  size_t portColon = std::string_view::npos;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    // An unclosed "[" leaves portColon at npos, so the host is the whole authority.
    if (close != std::string_view::npos) portColon = authority.find(':', close);
  } else {
    portColon = authority.find(':');
  }
  parts.host = authority.substr(0, portColon);
  parts.path = url.substr(end);
  return parts;
}

UrlParts SplitUrl(std::string_view url) {
  const UrlViews views = SplitUrlViews(url);
  UrlParts parts;
  parts.host = std::string(views.host);
  parts.hostAndPort = std::string(views.hostAndPort);
  parts.objectPath.reserve(views.path.size() + 1);
  if (views.path.empty() || views.path.front() != '/') parts.objectPath.push_back('/');
  parts.objectPath.append(views.path);
  return parts;
}

std::string HostWithPort(std::string_view url) { return SplitUrl(url).hostAndPort; }
