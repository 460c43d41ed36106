// The walk over an HTML page that finds its links and rewrites them, and
// the same for a style sheet and for a script.
//
// A page is read as a browser tokenises it, without building a tree:
// comments, doctypes and end tags are skipped; each start tag is read by
// TagReader and only the attributes that hold links (web/markup_links.h)
// are looked at; the text of <script> and <style> elements is read as
// script and as CSS, that of <textarea> and <title> as text. Attribute
// values are decoded (character references) before they are used and
// written back, when a link in them changed, in their own quoting.
//
// Every link found is reported (when `collectLinks`) without its fragment,
// and rewritten (unless the mode is 2) so that the saved copy browses
// offline; the rewritten link keeps its fragment. Values that are no link
// to an http or https target (another scheme, a fragment only) keep their
// bytes.
//
// All edits go through `edits`, in page order. A set stop flag ends the
// walk at the next link; what was edited up to then stays edited.
// Time is linear in the page's size.
// Thread: the crawl worker (or a tool's own job on the UI thread).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "web/link_rewriter.h"
#include "web/markup_links.h"
#include "web/page_edits.h"
#include "web/page_scan.h"
#include "web/tag_attributes.h"

class PageWalker {
 public:
  // All three must outlive the walker; the page must not change except
  // through `edits`.
  PageWalker(PageEdits& edits, LinkSink& sink, const RewriteRules& rules);

  // The whole text as an HTML page. With `collectLinks` off (one-page mode,
  // a page that is no start URL) nothing is reported, but links are still
  // rewritten.
  void WalkPage(bool collectLinks);
  // The whole text as a style sheet: url() values and @import targets.
  void WalkStyleSheet();
  // The whole text as a script or data file: strings that look like paths
  // to web files are reported. The file is shared by every page that runs
  // it, so its bytes are left as they are.
  void WalkScript();

 private:
  // A replacement of [start, end) of some text.
  struct TextEdit {
    size_t start;
    size_t end;
    std::string text;
  };

  void WalkTag(const StartTag& tag, bool collectLinks);
  // The new decoded value of one attribute; false when nothing changed.
  bool WalkAttribute(const AttributeRole& role, std::string& value, bool collectLinks);
  bool WalkSrcset(std::string& value, bool collectLinks);
  bool WalkList(std::string& value, bool collectLinks);
  bool WalkRefresh(std::string& value, bool collectLinks);
  // The links of CSS text; the edits are relative to `css`.
  void CssLinks(std::string_view css, bool collectLinks, std::vector<TextEdit>& edits);
  // The links of script text. `inPage`: text of this page (a script
  // block, an event handler), whose absolute links are rewritten (a
  // relative one already resolves in the saved copy); otherwise a script
  // file, which every page that loads it shares and which is left as it is.
  void ScriptLinks(std::string_view script, bool collectLinks, bool inPage,
                   std::vector<TextEdit>& edits);
  // Reports `url` (when `collectLinks`) and rewrites it for the saved copy.
  // True when `url` now holds a different link.
  bool Link(std::string& url, LinkKind kind, FileKind hint, bool collectLinks);
  // Reports `url` only: a link the saved copy keeps as it is (a script
  // file's strings, which resolve against the page that runs the script).
  void ReportLink(std::string_view url, LinkKind kind, FileKind hint);
  // Applies edits relative to `offset` in the page.
  void ApplyToPage(size_t offset, const std::vector<TextEdit>& edits);
  void Replace(size_t start, size_t end, std::string_view text);

  PageEdits& m_edits;
  LinkSink& m_sink;
  const RewriteRules& m_rules;
  // The page as it was when the walk began: edits that change Text() at
  // once (the in-place reference) are made on Text(), the walk reads this.
  std::string m_copy;
  std::string_view m_text;
  TagReader m_reader;
  long long m_delta = 0;  // how far Text() moved behind the walk's position
};
