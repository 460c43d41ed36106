#include "web/url_split.h"

UrlParts SplitUrl(std::string_view url) {
  UrlParts parts;
  size_t begin = url.find("://");
  begin = begin == std::string_view::npos ? 0 : begin + 3;
  size_t end = url.find_first_of("/?", begin);
  if (end == std::string_view::npos) end = url.size();

  std::string_view authority = url.substr(begin, end - begin);
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  parts.hostAndPort = std::string(authority);

  size_t portColon = std::string_view::npos;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close != std::string_view::npos) portColon = authority.find(':', close);
  } else {
    portColon = authority.find(':');
  }
  parts.host = std::string(authority.substr(0, portColon));

  const std::string_view rest = url.substr(end);
  parts.objectPath.reserve(rest.size() + 1);
  if (rest.empty() || rest.front() != '/') parts.objectPath.push_back('/');
  parts.objectPath.append(rest);
  return parts;
}

std::string HostWithPort(std::string_view url) { return SplitUrl(url).hostAndPort; }
