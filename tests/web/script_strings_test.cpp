/*
 * Tests FindScriptLinks, which collects string literals in single, double or back quotes from
 * script text and keeps those LooksLikeWebFilePath accepts, along with src values from markup
 * written inside strings. Strings in comments, pieces joined with "+", strings compared with ==,
 * === or !==, and templates with ${} are skipped; an unterminated string ends at the line, and
 * "\/" is read as "/".
 */
#include "web/script_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reduces the links to their URLs so each case compares a plain vector.
std::vector<std::string> Urls(const std::string& script) {
  std::vector<std::string> out;
  for (const ScriptLink& link : FindScriptLinks(script)) out.push_back(link.url);
  return out;
}

// Only http and https are taken as absolute; other schemes such as javascript:, ftp, mailto and
// data give nothing.
TEST(ScriptStringsTest, TakesOnlyPathsToWebFiles) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> urls;
  };
  const std::vector<Case> cases = {
      {"paths of known types",
       "var a=\"img/a.gif\", b='x.html', c=`s/t.css`;",
       {"img/a.gif", "x.html", "s/t.css"}},
      {"dotted identifiers", "x('sys.path'); y(\"a.b.c\"); z('os.stat')", {}},
      {"text and mime types", "'text/javascript' \"Hello, world.\" '_static/; q=0.01'", {}},
      {"comments", "// 'no.gif'\n/* \"no.html\" */ var a = 'yes.png'; // \"no.css\"", {"yes.png"}},
      {"query and fragment",
       "'list.html?a=1' 'page.htm#top' 'movie.swf?v=2'",
       {"list.html?a=1", "page.htm#top", "movie.swf?v=2"}},
      {"directories", "'docs/' '/' 'a/b/'", {"docs/", "a/b/"}},
      {"absolute",
       "'http://other.example/a.js' 'https://x.example/p/' 'mailto:a@b.example'",
       {"http://other.example/a.js", "https://x.example/p/"}},
      {"other schemes", "'javascript:void(0)' 'ftp://x/a.zip' 'data:x.png'", {}},
      {"escaped slashes", "{\"u\":\"img\\/a.png\"}", {"img/a.png"}},
      {"markup inside a string",
       "document.write('<img src=\"p/q.gif\" alt=\"a.b\">')",
       {"p/q.gif"}},
      {"joined strings are pieces of names", "'img/' + n + '.gif'; x = 'a/' +\n'b.png'", {}},
      {"compared strings are tested for, not loaded",
       "if (s === \"minus.png\") d = 'x'; if (t == 'index/' || 'a/b.gif' !== u) {}",
       {}},
      {"dotted names ending like files",
       "'sphinx.builders.html' 'module-a.b.html' 'a/b.c.html'",
       {"a/b.c.html"}},
      {"template with a substitution", "`img/${n}.gif`", {}},
      {"upper-case extension", "'A.GIF'", {"A.GIF"}},
      {"extension only", "'.html'", {}},
      {"unterminated string ends at the line",
       "var a = 'x.gif\nvar b = \"y.png\";",
       {"x.gif", "y.png"}},
      {"escaped quote", "'it\\'s.gif' \"a.png\"", {"a.png"}},
      {"Shift_JIS name", "'\x95\x5c.gif'", {"\x95\x5c.gif"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Urls(c.script), c.urls) << c.name;
}

// With the second argument true, only paths with a slash survive, so both the bare "cgitb.html"
// and the "b.png" from the markup are dropped; the default call keeps all three.
TEST(ScriptStringsTest, SharedScriptsNeedAPath) {
  const std::string script = "x = 'cgitb.html'; y = 'img/a.gif'; z = '<img src=\"b.png\">';";
  std::vector<std::string> urls;
  for (const ScriptLink& link : FindScriptLinks(script, true)) urls.push_back(link.url);
  EXPECT_EQ(urls, (std::vector<std::string>{"img/a.gif"}));
  EXPECT_EQ(Urls(script), (std::vector<std::string>{"cgitb.html", "img/a.gif", "b.png"}));
}

// A known extension, a directory ending in "/" or a fragment is accepted; blanks, parentheses,
// "+", "@", "$", commas, several dots in a bare name, a MIME type, or "/" and "//" alone are
// refused, even though "a/b.c.html" was kept above.
TEST(ScriptStringsTest, LooksLikeWebFilePath) {
  for (const char* yes : {"a.html", "dir/a.js", "../i/b.jpeg", "x.WEBP", "d/", "a.svg#i"}) {
    EXPECT_TRUE(LooksLikeWebFilePath(yes)) << yes;
  }
  for (const char* no : {"", "a", "sys.path", "a.b.c", "a.b.html", "a b.gif", "f(x).gif", "a+b.gif",
                         "a@b.gif", "/", "//", "x.gif,y.gif", "text/plain", "$.gif"}) {
    EXPECT_FALSE(LooksLikeWebFilePath(no)) << no;
  }
}

}  // namespace
