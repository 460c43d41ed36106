// Splits a URL into the parts the local-path mapping and the link code need:
// the host (without port or user information) and the object path (from the
// first "/" after the host, query included).
//
// A URL without "://" is read as if the scheme had been left off: the host
// runs from the start. The host ends at the first "/" or "?" after it; an
// IPv6 literal in brackets keeps its brackets. Never fails; pure functions.
#pragma once

#include <string>
#include <string_view>

struct UrlParts {
  std::string host;         // "www.example.com"; port and "user:pass@" dropped
  std::string hostAndPort;  // "www.example.com:8080"; user information dropped
  std::string objectPath;   // "/a/b.cgi?x=1"; "/" when the URL has no path
};

UrlParts SplitUrl(std::string_view url);

// The same parts as views into `url`, for callers that split many URLs:
// `path` is the object path as it stands in the URL, without the "/" that
// SplitUrl puts in front when it is missing (empty, or starting with "?").
struct UrlViews {
  std::string_view host;
  std::string_view hostAndPort;
  std::string_view path;
};
UrlViews SplitUrlViews(std::string_view url);

// The host with its ":port", as root-relative links of a page are resolved
// against it ("www.example.com:8080" for "http://www.example.com:8080/a/").
std::string HostWithPort(std::string_view url);
