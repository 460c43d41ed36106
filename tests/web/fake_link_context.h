// A LinkContext for tests: the page context is plain data, and the links
// pushed and the URLs excluded are recorded in order.
#pragma once

#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "web/link_context.h"

class FakeLinkContext : public LinkContext {
 public:
  // The page H/a/b/c.html with H = "http://www.site.example"; the crawl
  // started at H/ (3 slashes), the settings are the defaults (depth limit on,
  // 10 levels).
  Settings settings;
  std::string pageUrl = "http://www.site.example/a/b/c.html";
  std::string pageHost = "www.site.example";
  std::string pageReferrer = "http://www.site.example/a/index.html";
  std::string baseUrl = "http://www.site.example/";
  int entryFlags = 0;
  int startDirSlashes = 3;
  bool onePageOnly = false;
  bool localFileMode = false;
  bool stopRequested = false;

  std::vector<UrlEntry> pushed;
  std::vector<std::string> excluded;

  const Settings& CrawlSettings() const override { return settings; }
  std::string PageUrl() const override { return pageUrl; }
  std::string PageHost() const override { return pageHost; }
  std::string PageReferrer() const override { return pageReferrer; }
  int EntryFlags() const override { return entryFlags; }
  int StartDirSlashes() const override { return startDirSlashes; }
  std::string BaseUrl() const override { return baseUrl; }
  bool IsOnePageOnly() const override { return onePageOnly; }
  bool IsLocalFileMode() const override { return localFileMode; }
  std::string pageCharset;
  std::string PageCharset() const override { return pageCharset; }
  bool IsStopRequested() const override { return stopRequested; }
  void PushFoundLink(const UrlEntry& entry) override { pushed.push_back(entry); }
  bool RecordExcluded(const std::string& url) override {
    excluded.push_back(url);
    return false;
  }
  bool InAcceptList(const std::string& url) const override {
    if (!settings.b_AcceptURL) return false;
    for (const std::string& pattern : settings.l_AcceptList) {
      if (WildcardMatch(pattern, url)) return true;
    }
    return false;
  }
  // URLs the test declares refused for good.
  std::vector<std::string> neverSaved;
  bool LinkNeverSaved(const std::string& absoluteUrl, LinkKind /*kind*/) const override {
    for (const std::string& url : neverSaved) {
      if (url == absoluteUrl) return true;
    }
    return false;
  }
  // URLs the test declares start URLs of the crawl.
  std::vector<std::string> startUrls;
  bool LinkSavedAsStartPage(const std::string& absoluteUrl) const override {
    for (const std::string& url : startUrls) {
      if (url == absoluteUrl) return true;
    }
    return false;
  }
  void CountProcessedPage() override { ++processedPages; }

  int processedPages = 0;
};
