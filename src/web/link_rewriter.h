// Link rewriting: how one link value of a saved page becomes a path
// relative to that page in the local mirror (one directory per server
// under the save directory, the local-name rules of web/local_path.h), the
// fixed-width rewrite of Flash files and the saved-from mark.
//
// Pure functions on values except where a buffer is named; thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/mem_buffer.h"
#include "settings/settings.h"
#include "web/found_links.h"
#include "web/link_context.h"
#include "web/local_path.h"

// How the links of one page are rewritten.
struct RewriteRules {
  // n_RewriteHTML: 0 every link, 1 only links of accepted servers, 2 none.
  int mode = 0;
  // BuildDirectoryPrefixes of the page URL: entry i is the directory i
  // levels above the page's; the last one is the bare scheme prefix.
  std::vector<std::string> prefixes;
  BaseTagState baseTag;
  // Mode 1 asks it for the crawl's base URL and the accept list.
  const LinkContext* context = nullptr;
  // The page's saved file, mapped once for all its links (MakeRewriteRules
  // sets it with the context).
  std::optional<LocalLinkMapper> mapper;

  // k copies of "../" (none for k <= 0).
  static std::string UpPath(int k);
  // What "http://" becomes in a region: the way up to the save directory.
  std::string RegionUpPath() const;
};

// The rules of the page `context` is processing.
RewriteRules MakeRewriteRules(const LinkContext& context, const BaseTagState& baseTag);

// The link a saved page (or style sheet) gets for the link value `value`
// (decoded, blanks trimmed, fragment included) found on the page `rules`
// were made for: the relative path from the page's saved file to the file
// the target is saved under (the one mapping of web/local_path.h, with the
// context saying which of the two is saved as a start page), followed by
// the fragment. When the crawl's rules refuse the target for good
// (LinkContext::LinkNeverSaved) the link keeps pointing at the web: an
// absolute value stays as written (false), a relative one becomes the
// absolute URL it names. False (the value keeps its bytes) when the value
// does not resolve to an http or https URL, in mode 1 for an absolute value
// outside the crawl's base URL and accept list, and in mode 2.
bool LocalLinkFor(const std::string& value, LinkKind kind, const BaseTagState& baseTag,
                  const RewriteRules& rules, std::string& link);
// The same for a value already read against the page of `rules.context`
// (ReadFoundLink of the value without its fragment): the link is the
// local path followed by `fragment`. No comparison with the value is made.
bool LocalLinkFor(const FoundLink& target, std::string_view fragment, LinkKind kind,
                  const RewriteRules& rules, std::string& link);

// Rewrites "http://" (ASCII letters folded) in an uncompressed Flash file
// with the way up to the save directory padded to the same 7 bytes, so every
// string keeps its length; a page more than two levels deep is left alone.
void RewriteFlashUrls(MemBuffer& file, const RewriteRules& rules);

// "<!-- saved from URL: " + pageUrl + " -->\r\n" at byte 0, when
// b_SavedFrom is on, pageUrl is not empty, the page is longer than 20 bytes
// and does not already begin with "<!-- s".
void AddSavedFromMark(MemBuffer& page, const std::string& pageUrl, const Settings& settings);
