// The two schemes a crawl fetches, "http://" and "https://", and the rules
// that make them one web: both name the same server and the same local file,
// so the admission rules compare URLs with the scheme name left out.
//
// Scheme names are matched case-sensitively, as every other URL test is: a
// link written "HTTP://" is not fetched. Pure functions; thread-safe.
#pragma once

#include <string>
#include <string_view>

// 7 for a URL starting "http://", 8 for "https://", 0 for anything else.
size_t WebSchemeLength(std::string_view url);

// True when the URL starts with "http://" or "https://".
inline bool IsWebUrl(std::string_view url) { return WebSchemeLength(url) != 0; }

// True when "http:" or "https:" occurs anywhere in the text (a link that
// already carries a scheme is not resolved against the page).
bool ContainsWebScheme(std::string_view text);

// The URL with a leading "http:" or "https:" left out ("//host/path"), so
// that "http://h/x" and "https://h/x" compare equal while the "//" still
// anchors the host ("//h/" never matches inside "//ah/"). Any other text is
// returned as it is.
std::string_view SchemeNeutral(std::string_view url);

// True when `part`, scheme left out, occurs in `text`, scheme left out.
bool ContainsSchemeNeutral(std::string_view text, std::string_view part);

// "https://" for an https URL, "http://" for anything else (local paths
// included): the scheme root-relative and scheme-relative links of a page
// inherit.
std::string_view SchemePrefixOf(std::string_view pageUrl);

// The index where the host of a web URL starts, or 7 for other text (the
// old fixed length of "http://", which the local-file rules still expect).
size_t HostStart(std::string_view url);

// Removes the scheme's own default port from the authority: ":80" after
// an http host, ":443" after an https host ("https://h:443/x" becomes
// "https://h/x"). Any other URL or port is left as it is.
void DropDefaultPort(std::string& url);
