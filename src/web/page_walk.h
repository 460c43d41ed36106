// The walk over an HTML page (comments, scripts, styles and tags) that
// finds links and rewrites them, and the rewriting steps it shares with the
// script and style-sheet paths of the page processor.
//
// All reading goes through edits.Text(); every edit goes through `edits`
// and moves the positions the walk holds, so the walk continues at the
// right byte. A set stop flag ends the walk (and each loop inside it) at the
// next step; what was edited up to then stays edited.
// Thread: the crawl worker (or a tool's own job on the UI thread).
#pragma once

#include "web/chained_find.h"
#include "web/link_rewriter.h"
#include "web/page_edits.h"
#include "web/page_scan.h"

class PageWalker {
 public:
  // All three must outlive the walker.
  PageWalker(PageEdits& edits, LinkSink& sink, const RewriteRules& rules);

  // The whole page. With `collectLinks` off (one-page mode, a page that is
  // no start URL) nothing is reported, but links are still rewritten.
  void WalkPage(bool collectLinks);

  // Each "url(" ... ")" in [start, end): rewritten unless the mode is 2,
  // and, when `report`, reported as it was before rewriting, without the
  // double quotes around it. Returns the moved end.
  int ScanCssUrls(int start, int end, bool report);
  // One of the two passes over the tag [tagStart, tagEnd): the href pass
  // rewrites href values (with the directory and extension rules); the
  // other pass rewrites every attribute value of a tag that holds no "href".
  // Nothing in mode 2. Returns the moved tag end.
  int RewriteTagAttributes(int tagStart, int tagEnd, bool hrefPass);
  // Mode 0: every "http://" in the region that began (BeginRegion) at
  // `start` becomes the way up to the save directory. Returns the moved end.
  int RewriteRegion(int start, int end);

 private:
  // The two passes of RewriteTagAttributes; the other pass can be told
  // that the tag holds no "href". Both return the moved tag end.
  int HrefPass(int tagStart, int tagEnd);
  int OtherPass(int tagStart, int tagEnd, bool hrefAbsent);
  // MemBuffer::FindChar, through memchr unless searches are to be plain.
  int FindChar(const MemBuffer& text, char ch, int from, int limit) const;
  // Both return where the walk goes on.
  int WalkRegion(int start, int end, bool collectLinks);
  int WalkTag(int start, int end, bool collectLinks);

  PageEdits& m_edits;
  LinkSink& m_sink;
  const RewriteRules& m_rules;
  std::string m_regionUpPath;
  bool m_plain;         // PageEdits::PlainSearches
  std::string m_value;  // the value being rewritten; its block is reused
  ChainedFind m_commentEnd{"->"};
  ChainedFind m_scriptEnd{"</scr"};
  ChainedFind m_styleEnd{"</sty"};
  ChainedFind m_hrefInTag{"href"};
};
