// What a URL is, judged by its text alone: the role of a found link, the
// class of a file by its name, the name predicates the crawl and the logs
// use, the directory prefixes of a page, and the unwrapping of jump links.
//
// A URL is a code page 932 string; its parts are found by plain,
// case-sensitive byte searches unless a function says otherwise. Pure
// functions; thread-safe; none of them fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"  // CountChar, shared with the rest of the code

// The role of the place a link was found in (assigned by the page scanner).
enum LinkKind : int {
  LINK_SRC = 0,      // src attributes
  LINK_HREF = 1,     // href and action attributes, strings in Flash files
  LINK_LIST = 2,     // value and archive attributes (comma-separated lists)
  LINK_OTHER = 3,    // background, code, script strings, CSS url(), ...
  LINK_REFRESH = 4,  // content attributes of a meta refresh
  LINK_STYLE = 5,    // style attributes
};

// The class of a URL by its file name; decides how a fetched file is read.
enum FileKind : int {
  KIND_PAGE = 0,
  KIND_SCRIPT = 1,
  KIND_FLASH = 2,
  KIND_RAM = 3,
  KIND_ASX = 4,
  KIND_APPLET = 5,
  KIND_QUERY = 6,
  KIND_MIDI = 7,
  KIND_CSS = 8,
  KIND_OTHER = 9,
};

// The extension tests look only at the last "." and are case-sensitive, so
// "a.json" is a script and "a.JS" is not.
FileKind ClassifyFileKind(std::string_view url);

// True when the URL names the output of a script with parameters. Works on
// an ASCII-lower-cased copy with "\" read as "/".
bool IsQueryUrl(std::string_view url);

// True when the name yields an HTML page (no extension, a trailing "/", or
// htm, cfm, stm, asp, pl or php after the last name's first "."). Works on an
// ASCII-lower-cased copy with "\" read as "/".
bool IsPageName(std::string_view url);

// A static file with a query that only marks its version ("t.css?2022.1",
// "app.js?v=3", "logo.png?x"): the extension of the name before the "?"
// (".css", ".js", ...; as written in the URL) when it is a type a browser
// needs to see in the file name to use a file opened from disk (style
// sheets, scripts, images, fonts, media). Empty for any other URL,
// including every URL without a query.
std::string_view StaticExtensionBeforeQuery(std::string_view url);

// True when the URL is a style sheet or script named by its path whose
// query only marks a version: a page cannot be shown without it.
bool IsVersionedPageRequisite(std::string_view url);

// For "http://h/a/b/c.html": "http://h/a/b/", "http://h/a/", "http://h/",
// "http://". Entry i is the directory i levels above the page's directory;
// the last entry is the bare scheme prefix. Empty for a URL without "/".
std::vector<std::string> BuildDirectoryPrefixes(std::string_view url);

// A jump or counter link that carries its real target in the query
// ("jump.cgi?url=http://x/a.html&id=1", or an https target) is replaced by
// that target; any other URL is left as it is.
void StripRedirectWrapper(std::string& url);
