// Runs the page processor on a fixture twice, with the production edits and
// with the in-place reference, and checks that both give the same page and
// report the same links in the same order.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "web/fake_link_context.h"
#include "web/in_place_page_edits.h"
#include "web/page_processor.h"

struct Processed {
  std::string page;
  std::vector<std::string> links;  // URLs pushed, in order
  std::vector<UrlEntry> entries;
  std::vector<std::string> excluded;
  int processedPages = 0;
};

inline std::vector<std::string> PushedUrls(const FakeLinkContext& context) {
  std::vector<std::string> urls;
  for (const UrlEntry& entry : context.pushed) urls.push_back(entry.url);
  return urls;
}

inline Processed ProcessBothWays(const FakeLinkContext& setup, std::string_view page,
                                 FileKind kind) {
  FakeLinkContext spliced = setup;
  MemBuffer splicedPage(page);
  PageProcessor(spliced).Process(splicedPage, kind);

  FakeLinkContext inPlace = setup;
  MemBuffer inPlacePage(page);
  PageProcessor(inPlace, [](MemBuffer& p) {
    return std::make_unique<InPlacePageEdits>(p);
  }).Process(inPlacePage, kind);

  EXPECT_EQ(splicedPage.str(), inPlacePage.str()) << "the two ways of editing differ";
  EXPECT_EQ(spliced.pushed, inPlace.pushed) << "the two ways report different links";
  EXPECT_EQ(spliced.excluded, inPlace.excluded);
  return {splicedPage.str(), PushedUrls(spliced), spliced.pushed, spliced.excluded,
          spliced.processedPages};
}

// "http://www.site.example" + path: the fake context's server.
inline std::string H(std::string_view path) {
  return "http://www.site.example" + std::string(path);
}
