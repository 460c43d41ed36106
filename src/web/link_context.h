// What the link code of this layer needs from the crawl while one page is
// processed. The crawl job implements it; the page processor and the link
// normaliser only read the page context and hand found links back through
// it, so this layer never depends on the engine.
//
// Threads: used on the crawl worker thread only (and by the tools on the
// UI thread, with a job of their own). The getters return the values of the
// page being processed and do not change while one page is processed,
// except IsStopRequested, which another thread may set at any time.
#pragma once

#include <string>

#include "settings/settings.h"
#include "web/url_entry.h"
#include "web/url_model.h"

class LinkContext {
 public:
  virtual ~LinkContext() = default;

  // The live settings; read at each use.
  virtual const Settings& CrawlSettings() const = 0;

  // The URL of the page being processed (the job's current URL): relative
  // links resolve against its directory, and it is the Referer of the links
  // found on it. In local-file mode, the file's path with "/" separators.
  virtual std::string PageUrl() const = 0;
  // The page URL's host with its ":port" (see HostWithPort in
  // web/url_split.h); root-relative links are made absolute with it.
  virtual std::string PageHost() const = 0;
  // The Referer that was sent for the page being processed, that is the
  // page that linked to it or embedded it.
  virtual std::string PageReferrer() const = 0;
  // The flag word (EntryFlags) of the entry being processed.
  virtual int EntryFlags() const = 0;
  // The number of "/" in the crawl's start directory; the depth limit
  // counts from it.
  virtual int StartDirSlashes() const = 0;
  // The crawl's base URL (scheme, host and the first "/"), used by the
  // rewrite mode that changes only links of accepted servers.
  virtual std::string BaseUrl() const = 0;
  // True while a crawl started by "one page only" runs.
  virtual bool IsOnePageOnly() const = 0;
  // True when the page is a file on disk rather than a fetched page (the
  // tools): relative links then resolve to local paths and hosts need no dot.
  virtual bool IsLocalFileMode() const = 0;
  // The charset the HTTP Content-Type of the page names, ASCII-lower-cased
  // ("euc-jp"); empty when it names none or the page was not fetched. A
  // page without a declaration of its own is converted only when this
  // names EUC-JP or JIS, or is empty and detection finds them.
  virtual std::string PageCharset() const { return std::string(); }
  // True once Stop was requested; long scans poll it and end early.
  virtual bool IsStopRequested() const = 0;

  // Puts a found link at the front of the queue (the queue's own duplicate
  // rule applies), so the crawl runs depth first.
  virtual void PushFoundLink(const UrlEntry& entry) = 0;
  // Adds `url` to the excluded-links record; returns false, so a filter
  // can reject and record in one step.
  virtual bool RecordExcluded(const std::string& url) = 0;

  // True when the accept list admits `url` (b_AcceptURL set and an entry of
  // l_AcceptList matches it); the rewrite mode that changes only links of
  // accepted servers asks it.
  virtual bool InAcceptList(const std::string& url) const = 0;
  // True when the crawl will never save `absoluteUrl` (an absolute URL
  // without fragment) found on this page with role `kind`: its rules refuse
  // it outright and for good (a scheme other than http and https, another
  // server, or a directory above the start directory, while the switch for
  // that kind of link is off, a ban-list match, the accept-only, query and
  // calendar rules). Such a link keeps pointing at the web in the saved
  // page, so it still works: an absolute value keeps its original bytes, a
  // relative one becomes the absolute URL it names. False when
  // only a limit (depth, size) or a failed fetch could stop it: the link is
  // rewritten, and a later crawl fills the file in. Contexts that save
  // nothing (the tools) answer false.
  virtual bool LinkNeverSaved(const std::string& absoluteUrl, LinkKind kind) const = 0;
  // True when the page being processed is saved as a start page, where an
  // extension-less name is a directory ("name" as "name/index.html"): a
  // start entry is, and so is any entry whose URL is one of the crawl's
  // start URLs, so that the page and every link to it name one file.
  virtual bool PageSavedAsStartPage() const { return (EntryFlags() & ENTRY_START) != 0; }
  // The same question for the target of a link found on the page (an
  // absolute URL as found, without fragment).
  virtual bool LinkSavedAsStartPage(const std::string& /*absoluteUrl*/) const { return false; }
  // Called once after every file a page processor handled: the job's
  // processed-page counter goes up by one and wraps to 0 once it passes 10.
  virtual void CountProcessedPage() = 0;
};

// A context that hands every call to another one. A context that differs
// in a few answers derives from it and overrides only those, so a method
// added to LinkContext is forwarded in one place.
class ForwardingLinkContext : public LinkContext {
 public:
  // `inner` must outlive this context.
  explicit ForwardingLinkContext(LinkContext& inner) : m_inner(inner) {}

  const Settings& CrawlSettings() const override { return m_inner.CrawlSettings(); }
  std::string PageUrl() const override { return m_inner.PageUrl(); }
  std::string PageHost() const override { return m_inner.PageHost(); }
  std::string PageReferrer() const override { return m_inner.PageReferrer(); }
  int EntryFlags() const override { return m_inner.EntryFlags(); }
  int StartDirSlashes() const override { return m_inner.StartDirSlashes(); }
  std::string BaseUrl() const override { return m_inner.BaseUrl(); }
  bool IsOnePageOnly() const override { return m_inner.IsOnePageOnly(); }
  bool IsLocalFileMode() const override { return m_inner.IsLocalFileMode(); }
  std::string PageCharset() const override { return m_inner.PageCharset(); }
  bool IsStopRequested() const override { return m_inner.IsStopRequested(); }
  void PushFoundLink(const UrlEntry& entry) override { m_inner.PushFoundLink(entry); }
  bool RecordExcluded(const std::string& url) override { return m_inner.RecordExcluded(url); }
  bool InAcceptList(const std::string& url) const override { return m_inner.InAcceptList(url); }
  bool LinkNeverSaved(const std::string& absoluteUrl, LinkKind kind) const override {
    return m_inner.LinkNeverSaved(absoluteUrl, kind);
  }
  bool PageSavedAsStartPage() const override { return m_inner.PageSavedAsStartPage(); }
  bool LinkSavedAsStartPage(const std::string& absoluteUrl) const override {
    return m_inner.LinkSavedAsStartPage(absoluteUrl);
  }
  void CountProcessedPage() override { m_inner.CountProcessedPage(); }

 protected:
  LinkContext& Inner() const { return m_inner; }

 private:
  LinkContext& m_inner;
};

// The base tag a page processor found on its page. Relative links without
// a scheme resolve against `directory` (which ends in "/") when `found` is
// set. Pages without a usable base tag, and the link checks the crawl makes
// outside any page, use the default (nothing found).
struct BaseTagState {
  bool found = false;
  std::string directory;
};
