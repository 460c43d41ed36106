// The page processor: scans one stored file for links, reports each through
// AddFoundLink, and rewrites the links of HTML pages, scripts and style
// sheets in the buffer so that the saved copy browses offline.
//
// How a file is read depends on its kind (KIND_PAGE after content sniffing:
// "<htm" or "<meta" in the first 100 bytes, or "<body" anywhere):
//  - pages and ASX files: the saved-from mark (pages only), the conversion
//    of EUC-JP and JIS pages to Shift_JIS, the base tag (read and cut out;
//    read but kept when links are not rewritten), advertising removal, then
//    the walk over comments, scripts, styles and tags;
//  - scripts: quoted strings, src and href attributes, "http://" rewritten;
//  - style sheets: url() values, rewritten;
//  - Flash movies: signature and dotted-string scans (compressed ones
//    inflated, never rewritten; uncompressed ones rewritten at fixed width);
//  - Java class files: the dotted-string scan; RealAudio metafiles: the
//    first line.
// Then the job's processed-page counter is advanced.
//
// Pages are untrusted bytes: any content gives a defined result, and the
// time taken is linear in the page's size and its number of links. A set
// stop flag ends the work at the next step and leaves the buffer
// consistently edited up to there. The buffer is the caller's; it writes it
// back (or discards it) afterwards.
// Thread: the crawl worker (or a tool's own job on the UI thread).
#pragma once

#include <functional>
#include <memory>

#include "base/mem_buffer.h"
#include "web/link_context.h"
#include "web/page_edits.h"
#include "web/url_model.h"

class PageProcessor {
 public:
  // Builds the PageEdits a walk of `page` uses; the default is
  // SplicedPageEdits.
  using EditsFactory = std::function<std::unique_ptr<PageEdits>(MemBuffer& page)>;

  explicit PageProcessor(LinkContext& context, EditsFactory makeEdits = {});

  void Process(MemBuffer& page, FileKind kind);

 private:
  void ProcessHtml(MemBuffer& page);
  void ProcessScript(MemBuffer& page);
  void ProcessCss(MemBuffer& page);
  void ProcessFlash(MemBuffer& page);
  void ProcessRam(const MemBuffer& page);
  std::unique_ptr<PageEdits> MakeEdits(MemBuffer& page) const;

  LinkContext& m_context;
  EditsFactory m_makeEdits;
  BaseTagState m_baseTag;
};

// The single entry point: one PageProcessor for one file.
void ProcessPage(LinkContext& context, MemBuffer& page, FileKind kind);

// True when the content shows an HTML page whatever the file's name.
bool LooksLikeHtml(const MemBuffer& page);
