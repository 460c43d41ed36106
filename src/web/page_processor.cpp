/*
 * Sends one fetched file, by its kind, to a scan that reports links through a LinkSink; HTML and
 * CSS links and uncompressed Flash URLs may also be rewritten in the buffer. HTML pages, scripts
 * and style sheets go through a PageWalker over a PageEdits from MakeEdits, then Commit, so the
 * buffer changes only after the walk. m_baseTag is filled by ReadBaseTag and read by the sink and
 * the rewrite rules, so it must be set before either is built.
 */
#include "web/page_processor.h"

#include <cstring>
#include <string>
#include <utility>

#include "web/ad_rules.h"
#include "web/flash_scan.h"
#include "web/link_rewriter.h"
#include "web/page_charset.h"
#include "web/page_scan.h"
#include "web/page_walk.h"
#include "web/url_entry.h"
#include "web/url_split.h"

namespace {

// Only the first kSniffBytes bytes are searched for "<htm" and "<meta". A Flash file shorter than
// kMinFlashBytes is skipped without a scan.
constexpr int kSniffBytes = 100;
constexpr int kMinFlashBytes = 21;

}  // namespace

bool LooksLikeHtml(const MemBuffer& page) {
  return page.FindText("<htm", 0, kSniffBytes, 0) >= 0 ||
         page.FindText("<meta", 0, kSniffBytes, 0) >= 0 ||
         page.FindText("<body", 0, page.size(), 0) >= 0;
}

PageProcessor::PageProcessor(LinkContext& context, EditsFactory makeEdits)
    : m_context(context), m_makeEdits(std::move(makeEdits)) {}

std::unique_ptr<PageEdits> PageProcessor::MakeEdits(MemBuffer& page) const {
  if (m_makeEdits) return m_makeEdits(page);
  return std::make_unique<SplicedPageEdits>(page);
}

void PageProcessor::Process(MemBuffer& page, FileKind kind) {
  // Reset here so a reused processor never carries one file's base tag into the next. Sniffed HTML
  // counts as a page, whatever kind the caller gave.
  m_baseTag = BaseTagState{};
  if (LooksLikeHtml(page)) kind = KIND_PAGE;
  if (kind == KIND_PAGE) AddSavedFromMark(page, m_context.PageUrl(), m_context.CrawlSettings());

  switch (kind) {
    case KIND_PAGE:
    case KIND_ASX:
      ProcessHtml(page);
      break;
    case KIND_SCRIPT:
      ProcessScript(page);
      break;
    case KIND_FLASH:
      ProcessFlash(page);
      break;
    case KIND_RAM:
      ProcessRam(page);
      break;
    case KIND_APPLET: {
      LinkSink sink(m_context, m_baseTag);
      ScanDottedStrings(page.view(), sink);
      break;
    }
    case KIND_CSS:
      ProcessCss(page);
      break;
    case KIND_QUERY:
    case KIND_MIDI:
    case KIND_OTHER:
      break;
  }
  m_context.CountProcessedPage();
}

void PageProcessor::ProcessHtml(MemBuffer& page) {
  const Settings& settings = m_context.CrawlSettings();
  // Converted first, so the base tag, the ad rules and the walk all search the Shift_JIS bytes
  // that will be saved.
  ConvertJapanesePage(page, m_context.PageCharset());

  // Without rewriting the saved page keeps its base tag, and its links
  // still resolve against it.
  const bool rewrite = settings.n_RewriteHTML != 2;
  ReadBaseTag(page, m_baseTag, rewrite);
  if (rewrite && settings.b_CM_Delete) {
    ApplyAdRules(page, SplitUrl(m_context.PageUrl()).host, settings.l_CM_Del);
  }

  // Built after ReadBaseTag, because the rules and the sink both read m_baseTag.
  const RewriteRules rules = MakeRewriteRules(m_context, m_baseTag);
  LinkSink sink(m_context, m_baseTag);
  // One-page mode follows only the links of the start pages.
  const bool collectLinks =
      !m_context.IsOnePageOnly() || (m_context.EntryFlags() & ENTRY_START) != 0;
  const std::unique_ptr<PageEdits> edits = MakeEdits(page);
  PageWalker walker(*edits, sink, rules);
  walker.WalkPage(collectLinks);
  // Until Commit the buffer keeps its original bytes; Commit puts the walk's edits into it.
  edits->Commit();
}

void PageProcessor::ProcessScript(MemBuffer& page) {
  // A script's strings resolve against the page that runs it.
  ScriptPageContext scriptPage(m_context);
  const BaseTagState noBaseTag;
  LinkSink sink(scriptPage, noBaseTag);
  const RewriteRules rules = MakeRewriteRules(m_context, m_baseTag);
  const std::unique_ptr<PageEdits> edits = MakeEdits(page);
  PageWalker walker(*edits, sink, rules);
  walker.WalkScript();
  edits->Commit();
}

void PageProcessor::ProcessCss(MemBuffer& page) {
  LinkSink sink(m_context, m_baseTag);
  const RewriteRules rules = MakeRewriteRules(m_context, m_baseTag);
  const std::unique_ptr<PageEdits> edits = MakeEdits(page);
  PageWalker walker(*edits, sink, rules);
  walker.WalkStyleSheet();
  edits->Commit();
}

void PageProcessor::ProcessFlash(MemBuffer& page) {
  if (page.size() < kMinFlashBytes) return;
  LinkSink sink(m_context, m_baseTag);
  // The size check above keeps this three-byte compare inside the buffer.
  if (std::memcmp(page.data(), "CWS", 3) == 0) {
    // Scanned only: the file is stored as it was fetched.
    ScanCompressedFlash(page.view(), sink);
    return;
  }
  ScanFlashStrings(page.view(), sink);
  if (m_context.CrawlSettings().n_RewriteHTML != 2) {
    RewriteFlashUrls(page, MakeRewriteRules(m_context, m_baseTag));
  }
}

void PageProcessor::ProcessRam(const MemBuffer& page) {
  LinkSink sink(m_context, m_baseTag);
  std::string_view text = page.view();
  const size_t lf = text.find('\n');
  // A newline at offset 0 leaves the whole text as the link; "a.rm\nb" gives "a.rm".
  if (lf != std::string_view::npos && lf > 0) text = text.substr(0, lf);
  sink.Report(std::string(text), LINK_OTHER);
}

void ProcessPage(LinkContext& context, MemBuffer& page, FileKind kind) {
  PageProcessor(context).Process(page, kind);
}
