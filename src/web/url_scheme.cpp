/*
 * Recognises the two web schemes by literal prefix. The prefix length then drives the
 * scheme-neutral form, the host start and the removal of a default port.
 */
#include "web/url_scheme.h"

#include "base/text_helpers.h"

namespace {

constexpr std::string_view kHttp = "http://";
constexpr std::string_view kHttps = "https://";

}  // namespace

size_t WebSchemeLength(std::string_view url) {
  if (url.starts_with(kHttp)) return kHttp.size();
  if (url.starts_with(kHttps)) return kHttps.size();
  return 0;
}

bool ContainsWebScheme(std::string_view text) {
  return text.find("http:") != std::string_view::npos ||
         text.find("https:") != std::string_view::npos;
}

std::string_view SchemeNeutral(std::string_view url) {
  const size_t length = WebSchemeLength(url);
  // Keep the "//": only the scheme name and its ":" go.
  return length == 0 ? url : url.substr(length - 2);
}

bool ContainsSchemeNeutral(std::string_view text, std::string_view part) {
  return SchemeNeutral(text).find(SchemeNeutral(part)) != std::string_view::npos;
}

std::string_view SchemePrefixOf(std::string_view pageUrl) {
  return pageUrl.starts_with(kHttps) ? kHttps : kHttp;
}

size_t HostStart(std::string_view url) {
  const size_t length = WebSchemeLength(url);
  return length == 0 ? kHttp.size() : length;
}

void DropDefaultPort(std::string& url) {
  const size_t host = WebSchemeLength(url);
  if (host == 0) return;
  const std::string_view port = host == kHttps.size() ? ":443" : ":80";
  // The authority ends at the first "/", "?" or "#" after the scheme, or at the URL's end.
  size_t end = FindAnyByte(url, "/?#", host);
  if (end == std::string::npos) end = url.size();
  if (end - host <= port.size()) return;
  if (std::string_view(url).substr(end - port.size(), port.size()) != port) return;
  // "[::1]:80" and "h:80" qualify; "h:8080" does not (checked by the
  // suffix), nor a host that is all port.
  url.erase(end - port.size(), port.size());
}
