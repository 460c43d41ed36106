/*
 * Resolves a link written in a page against the page's URL. ResolveReference splits the base into
 * scheme, root and path, chooses a path by the shape of the reference, lets RemoveDotSegments
 * normalise it and then appends the reference's query. HasScheme turns away references that
 * already carry a scheme.
 */
#include "web/url_resolve.h"

#include <vector>

#include "web/url_scheme.h"

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsSchemeChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// "mailto:", "ftp:", "http:": a letter, then letters, digits, "+", "-" or
// ".", then ":" before any "/", "?" or "#".
bool HasScheme(std::string_view reference) {
  if (reference.empty() || !IsAsciiLetter(reference[0])) return false;
  size_t i = 1;
  while (i < reference.size() && IsSchemeChar(reference[i])) ++i;
  return i < reference.size() && reference[i] == ':';
}

// The path with its "." and ".." segments removed; `path` starts with "/".
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  // Scanning starts after the leading "/"; empty segments from "//" are kept as they are.
  size_t begin = 1;
  bool endsAsDirectory = false;
  while (begin <= path.size()) {
    const size_t slash = path.find('/', begin);
    const std::string_view segment = path.substr(begin, slash == npos ? npos : slash - begin);
    const bool last = slash == npos;
    if (segment == "..") {
      // A ".." at the root is dropped: "/../a" becomes "/a".
      if (!kept.empty()) kept.pop_back();
      // A final "." or ".." leaves a directory: "/a/b/.." gives "/a/".
      endsAsDirectory = last;
    } else if (segment == ".") {
      endsAsDirectory = last;
    } else {
      kept.push_back(segment);
      endsAsDirectory = false;
    }
    if (last) break;
    begin = slash + 1;
  }
  std::string out;
  out.reserve(path.size());
  for (std::string_view segment : kept) {
    out += '/';
    out.append(segment);
  }
  // When every segment was removed, the path is "/".
  if (endsAsDirectory || out.empty()) out += '/';
  return out;
}

}  // namespace

std::string ResolveReference(std::string_view base, std::string_view reference) {
  const size_t schemeLength = WebSchemeLength(base);
  if (schemeLength == 0 || HasScheme(reference)) return std::string();
  // The scheme length includes "//", so cutting two bytes keeps "http:" or "https:".
  const std::string_view scheme = base.substr(0, schemeLength - 2);  // "http:"
  // A scheme-relative reference is returned with no dot-segment removal.
  if (reference.starts_with("//")) return std::string(scheme) + std::string(reference);

  size_t pathStart = base.find_first_of("/?#", schemeLength);
  if (pathStart == npos) pathStart = base.size();
  const std::string_view root = base.substr(0, pathStart);  // "http://host:port"
  std::string_view basePath = base.substr(pathStart);
  basePath = basePath.substr(0, basePath.find_first_of("?#"));
  // From here basePath starts with "/": it began at a "/", or a leading "?" or "#" cut it to
  // empty. RemoveDotSegments needs that.
  if (basePath.empty()) basePath = "/";

  const size_t queryAt = reference.find('?');
  const std::string_view refPath = reference.substr(0, queryAt);
  const std::string_view refQuery =
      queryAt == npos ? std::string_view() : reference.substr(queryAt);

  std::string path;
  if (refPath.empty()) {
    path = basePath;  // "?q" or "": the base's own path
  } else if (refPath.front() == '/') {
    path = refPath;
  } else {
    path = basePath.substr(0, basePath.rfind('/') + 1);
    path.append(refPath);
  }
  std::string out(root);
  out += RemoveDotSegments(path);
  out.append(refQuery);
  return out;
}
