// Links in script text (a script file, a <script> block, an event handler)
// and in data files: only quoted strings that look like a path to a file
// of a known web type count. Dotted identifiers ("sys.path", "a.b.c"),
// text, MIME types and anything inside a comment are never taken for one.
//
// A string inside a string that holds markup
// ("<img src='img/a.gif'>") is examined on its own. A string joined to
// another with "+" or compared with "==" / "===" / "!=" is a piece of a
// name or a value tested for, and is skipped.
//
// Byte scanner over script text: "//" and "/* */" comments are skipped,
// strings are quoted with ", ' or `; a backslash escapes the next byte
// unless it is the second byte of a double-byte character. Regular
// expression literals are not told apart from division, so a quote inside
// one may hide the strings of the rest of its line. Linear in the text's
// size. Pure functions; thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ScriptLink {
  // [start, end): the string's raw bytes, without quotes.
  size_t start = 0;
  size_t end = 0;
  char quote = '"';
  // The URL the string stands for (escapes such as "\/" undone).
  std::string url;
};

// `requireSlash` (for script and data files, which every page that loads
// them shares) takes only strings with a "/": a bare "name.html" there is as
// often a dotted name ("cgitb.html", a function) as a file, and would
// resolve differently for every page.
std::vector<ScriptLink> FindScriptLinks(std::string_view script, bool requireSlash = false);

// True when `s` looks like a path to a file of a known web type: no blanks,
// no markup or code characters, and its last segment (before any "?" or
// "#") a name with an extension such as html, css, js, gif, png, svg, pdf;
// or a path with "/" in it that ends in "/". A name without "/" may hold
// only one ".", so dotted identifiers such as "a.b.html" are no paths.
bool LooksLikeWebFilePath(std::string_view s);
