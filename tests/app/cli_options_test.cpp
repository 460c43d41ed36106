#include "app/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crawl_view.h"

namespace {

TEST(CliOptionsTest, ParsesOptionsAndUrls) {
  CliOptions options;
  std::string error;
  ASSERT_TRUE(ParseCliOptions(
      {"--home", "/h", "--one-page", "http://a.jp/", "--save-list", "q.lst", "http://b.jp/x.html"},
      options, error));
  EXPECT_EQ(options.home, "/h");
  EXPECT_TRUE(options.onePage);
  EXPECT_EQ(options.saveList, "q.lst");
  EXPECT_EQ(options.urls, (std::vector<std::string>{"http://a.jp/", "http://b.jp/x.html"}));
}

TEST(CliOptionsTest, RejectsUnknownOptionsAndMissingValues) {
  const std::vector<std::vector<std::string>> rows = {
      {"--bogus"}, {"--home"}, {"--resume"}, {"http://a.jp/", "--save-list"}};
  for (const auto& args : rows) {
    SCOPED_TRACE(args.back());
    CliOptions options;
    std::string error;
    EXPECT_FALSE(ParseCliOptions(args, options, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(CliOptionsTest, UrlsAreJoinedWithCrLfBetween) {
  EXPECT_EQ(JoinUrls({}), "");
  EXPECT_EQ(JoinUrls({"http://a.jp/"}), "http://a.jp/");
  EXPECT_EQ(JoinUrls({"http://a.jp/", "http://b.jp/"}), "http://a.jp/\r\nhttp://b.jp/");
}

TEST(CliOptionsTest, ExitStatusFollowsTheFinalState) {
  EXPECT_EQ(ExitStatusForResult(UI_FINISHED), 0);
  EXPECT_EQ(ExitStatusForResult(UI_NOTHING_FETCHED), 1);
  EXPECT_EQ(ExitStatusForResult(UI_STOPPED), 2);
}

}  // namespace
