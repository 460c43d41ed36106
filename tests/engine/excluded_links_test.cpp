/*
 * Tests AddExcluded, which trims a link and appends it to job.excludedText as a CRLF-ended line
 * and to the view's excluded list, returning whether it was added. A link already listed as a
 * whole line is refused, but one that is only the tail or a part of a listed line counts as new.
 * Once the text has grown past 30000 bytes, the next addition clears both the text and the view
 * first.
 */
#include "engine/excluded_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "support/recording_crawl_view.h"

namespace {

TEST(ExcludedLinksTest, AddsTrimmedLinksOnce) {
  FakeClock clock;
  CrawlJob job(clock);
  RecordingCrawlView view;
  const struct {
    const char* link;
    bool added;
  } steps[] = {
      {"  http://a.example/x.html \r\n", true},
      {"http://a.example/x.html", false},  // already listed
      {"http://b.example/xa.html", true},
      // The tail of a listed line is a link of its own.
      {"a.html", true},
      {"http://h/?u=http://c.example/", true},
      {"http://c.example/", true},
      {"a.html", false},
      {" \r\n", false},  // nothing left after trimming
      {"http://a.example/\r\ny.html", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.link);
    EXPECT_EQ(AddExcluded(job, view, step.link), step.added);
  }
  EXPECT_EQ(job.excludedText,
            "http://a.example/x.html\r\nhttp://b.example/xa.html\r\na.html\r\n"
            "http://h/?u=http://c.example/\r\nhttp://c.example/\r\nhttp://a.example/y.html\r\n");
  EXPECT_EQ(view.excludedLines,
            (std::vector<std::string>{"http://a.example/x.html", "http://b.example/xa.html",
                                      "a.html", "http://h/?u=http://c.example/",
                                      "http://c.example/", "http://a.example/y.html"}));
}

TEST(ExcludedLinksTest, ClearsPast30000Bytes) {
  FakeClock clock;
  CrawlJob job(clock);
  RecordingCrawlView view;
  // The check is "more than 30000", so this first add appends 20 bytes: 18 for the link plus CRLF.
  job.excludedText = std::string(30000, 'x');
  ASSERT_TRUE(AddExcluded(job, view, "http://a.example/1"));
  EXPECT_EQ(view.excludedLines.size(), 1u);  // 30000 bytes are not yet too many
  EXPECT_EQ(job.excludedText.size(), 30000u + 20u);

  // The view's list is replaced so the test can see the reset drop whatever was shown.
  view.excludedLines = {"shown"};
  // Now at 30020 bytes, the text is cleared before the link is added, leaving only the new line.
  ASSERT_TRUE(AddExcluded(job, view, "http://a.example/2"));
  EXPECT_EQ(job.excludedText, "http://a.example/2\r\n");
  EXPECT_EQ(view.excludedLines, std::vector<std::string>{"http://a.example/2"});
}

}  // namespace
