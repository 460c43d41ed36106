// The one rule that maps a URL to the local file holding it, and back.
// Local paths use "/" separators: save directory, then one directory per
// server (the host without port), then the server's path.
//
// The mapping cannot fail: every string yields a path (whether it can be
// created is the storage code's concern). A decoded URL never reaches
// outside its server's directory: "." and ".." components and NUL bytes
// that escapes produce become ordinary names, and a component too long for
// the file system (over 255 bytes in its native UTF-8 form) becomes a
// stable shorter name: its first characters, "~", a hash of the whole
// component and its extension. Pure functions; thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

// `saveDir` + "/" + host + object path, with the default page for a
// trailing "/", ".html" for an extension-less name (or "/" + the default page
// for a start URL), ":" as "：", and SanitiseLocalName applied to the part
// below the save directory (which is used as it is given). Doubled "/" are
// collapsed. Reads s_DefaultPage and b_DontConvPercent.
std::string UrlToLocalPath(std::string_view url, std::string_view saveDir, bool isStartUrl,
                           const Settings& settings);

// The relative link a saved page gets for `targetUrl`: the path from the
// directory of the file `pageUrl` is saved under to the file `targetUrl` is
// saved under, both computed by UrlToLocalPath, so the link, resolved by a
// browser against the saved page, names exactly that file. Each component
// is the name as it is on disk, with "%", "#", "?", spaces, quotes, bytes of
// 0x80 or more and the other characters a browser would misread
// percent-encoded. `pageUrl` is the page as admitted (URL replacements
// already applied), `targetUrl` an absolute link as found, without its
// fragment: the URL replacement pairs are applied to it as admission will.
// `pageIsStart` and `targetIsStart` say which of the two is saved as a
// start page (an extension-less name as a directory): the same answer the
// crawl gives when it saves that URL. A link to the page itself is its own
// file name. The caller appends the fragment.
std::string RelativeLocalLink(std::string_view pageUrl, bool pageIsStart,
                              std::string_view targetUrl, bool targetIsStart,
                              const Settings& settings);

// RelativeLocalLink for the many links of one page: the page's own saved
// file is mapped once, when the mapper is made, not again for every link.
class LocalLinkMapper {
 public:
  LocalLinkMapper(std::string_view pageUrl, bool pageIsStart, const Settings& settings);

  // RelativeLocalLink(pageUrl, pageIsStart, targetUrl, targetIsStart,
  // settings).
  std::string Link(std::string_view targetUrl, bool targetIsStart) const;

 private:
  const Settings* m_settings;
  std::vector<std::string> m_pageDirs;  // the directories of the page's saved file
};

// The l_ReplaceURL pairs, in list order, when b_ReplaceURL is set (an
// unpaired last entry is ignored). Admission applies them before a URL is
// requested and mapped.
void ApplyUrlReplacements(std::string& url, const Settings& settings);

// The characters a local name cannot carry as they are: "?" to "_", "*" to
// "＊", "|" to "｜". Link rewriting applies the same rows to link values.
void ReplaceLocalNameChars(std::string& name);

// ReplaceLocalNameChars, white space trimmed at both ends, CR and LF
// removed, and unless `dontConvPercent` DecodeEscapes when the name holds
// "%" or "&".
void SanitiseLocalName(std::string& name, bool dontConvPercent);

// Percent escapes of two hexadecimal digits decoded (a "%" not followed by
// two of them stays), then "&amp;", "&lt;", "&gt;" and "&nbsp;" replaced.
void DecodeEscapes(std::string& text);

// A saved file's path ("/" separators) back to its URL: the text before the
// server directory (up to the "/" before the first ".") dropped, "http://"
// put in front, escapes decoded, "/index.html" as "/", ".cgi_" as ".cgi?".
std::string LocalPathToUrl(std::string_view path);
