/*
 * Tests how the save directory is built. ReplaceDatePlaceholders puts the date's numbers in place
 * of $year, $month and $day. PrepareSaveDir combines that with an optional title folder to set
 * job.saveDir. TitleFolderName turns a page title into a folder name ending in a slash.
 */
#include "engine/save_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/charset.h"
#include "support/fake_clock.h"
#include "support/text_files.h"

namespace {

TEST(SaveDirTest, DatePlaceholders) {
  const platform::CalendarTime date{2009, 3, 5, 0, 0, 0, 4};
  // Numbers are not zero-padded: month 3 and day 5 give 3 and 5.
  EXPECT_EQ(ReplaceDatePlaceholders("/dl/$year/$month/$day", date), "/dl/2009/3/5");
  // A placeholder is replaced every time it occurs, and the text around it is kept.
  EXPECT_EQ(ReplaceDatePlaceholders("$day-$day $year$month", date), "5-5 20093");
  EXPECT_EQ(ReplaceDatePlaceholders("/dl/plain", date), "/dl/plain");
  EXPECT_EQ(ReplaceDatePlaceholders("$month", {2009, 12, 31, 0, 0, 0, 4}), "12");
}

TEST(SaveDirTest, PrepareSaveDir) {
  const struct {
    const char* name;
    std::string directory;
    std::function<void(Settings&)> setup;
    std::string fetchingUrl;
    std::string expected;
  } cases[] = {
      {"no title folder", "/dl/$year/$month", [](Settings& s) { s.b_MakeTitleDir = 0; },
       "http://h.example/", "/dl/2009/3/"},
      {"typed title", "/dl/$year/$month",
       [](Settings& s) {
         // Type 2 adds the typed title and type 1 a name from the URL. Type 0 adds nothing here,
         // because the page title is only known once the page is stored.
         s.n_HPTitleType = 2;
         s.s_HPTitle = "site";
       },
       "http://h.example/", "/dl/2009/3/site/"},
      {"title from the URL", "/dl/$day/", [](Settings& s) { s.n_HPTitleType = 1; },
       "http://h.example/~user/index.html", "/dl/5/user/"},
      {"URL title that would climb out", "/dl", [](Settings& s) { s.n_HPTitleType = 1; },
       "http://h.example/../", "/dl/_/"},
      {"page title added later", "/dl/", [](Settings& s) { s.n_HPTitleType = 0; },
       "http://h.example/", "/dl/"},
      {"doubled separators collapsed", "/dl//x//", [](Settings& s) { s.b_MakeTitleDir = 0; },
       "http://h.example/", "/dl/x/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClock clock;
    clock.local = {2009, 3, 5, 12, 0, 0, 4};
    CrawlJob job(clock);
    job.settings.s_Directory = c.directory;
    c.setup(job.settings);
    job.fetching.url = c.fetchingUrl;
    // The result always ends in one slash with doubled separators collapsed. A URL name of .. is
    // replaced by _, keeping the folder under /dl.
    PrepareSaveDir(job, clock);
    EXPECT_EQ(job.saveDir, c.expected);
  }
}

TEST(SaveDirTest, TitleFolderName) {
  const struct {
    const char* name;
    std::string title;
    bool dontConvPercent;
    std::string expected;
  } cases[] = {
      {"separators and dots", "A/B: c.d", false, Sjis("A／B： cd/")},
      {"marks", "<x>#\"y\"~z", false, Sjis("＜x＞＃”y”z/")},
      {"white space trimmed", "  spaced\t ", false, "spaced/"},
      {"escapes decoded", "%41b%2Fc", false, Sjis("Ab／c/")},
      {"escapes kept", "%41b", true, "%41b/"},
      {"double escapes cannot make a parent folder", "%252E%252E", false, "/"},
      {"double-escaped slash stays in the name", "a%252Fb", false, Sjis("a／b/")},
      {"trail byte 0x7E is no tilde", "\x81\x7e~", false, "\x81\x7e/"},
      {"file name characters", "a?b*c|d", false, Sjis("a_b＊c｜d/")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Separator and mark characters become full-width forms, dots and tildes are dropped, and ?
    // becomes _. Percent escapes are decoded even when doubled, so a%252Fb ends with a full-width
    // slash, while %252E%252E leaves an empty name. With dontConvPercent set, escapes stay as
    // typed. The tilde check skips a byte that follows a lead byte.
    EXPECT_EQ(TitleFolderName(c.title, c.dontConvPercent), c.expected);
  }
}

}  // namespace
