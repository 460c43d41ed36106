// The one rule that maps a URL to the local file holding it, and back.
// Local paths use "/" separators: save directory, then one directory per
// server (the host without port), then the server's path.
//
// The mapping cannot fail: every string yields a path (whether it can be
// created is the storage code's concern). A decoded URL never reaches
// outside its server's directory: "." and ".." components and NUL bytes
// that escapes produce are neutralised. Pure functions; thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

// `saveDir` + "/" + host + object path, with the default page for a
// trailing "/", ".html" for an extension-less name (or "/" + the default page
// for a start URL), ":" as "：", and SanitiseLocalName applied to the part
// below the save directory (which is used as it is given). Doubled "/" are
// collapsed. Reads s_DefaultPage and b_DontConvPercent.
std::string UrlToLocalPath(std::string_view url, std::string_view saveDir, bool isStartUrl,
                           const Settings& settings);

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
