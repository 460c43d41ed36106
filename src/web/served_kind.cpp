/*
 * Chooses how a fetched file is scanned: a recognised Content-Type media type wins, then a
 * style-sheet or script kind from the linking markup, then the kind from its name.
 */
#include "web/served_kind.h"

#include <string>

namespace {

bool Has(const std::string& type, std::string_view what) {
  return type.find(what) != std::string::npos;
}

}  // namespace

FileKind KindOfResponse(FileKind byName, int readAs, std::string_view contentType) {
  // Parameters after ";" are cut and letters folded, so "Text/CSS; charset=UTF-8" is matched as
  // "text/css".
  std::string type(contentType.substr(0, contentType.find(';')));
  for (char& c : type) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (Has(type, "html")) return KIND_PAGE;
  if (Has(type, "image")) return KIND_OTHER;
  if (Has(type, "text/css")) return KIND_CSS;
  if (Has(type, "javascript") || Has(type, "ecmascript") || Has(type, "json")) return KIND_SCRIPT;
  // Any other readAs, including -1, falls through to the name.
  if (readAs == KIND_CSS || readAs == KIND_SCRIPT) return static_cast<FileKind>(readAs);
  return byName;
}
