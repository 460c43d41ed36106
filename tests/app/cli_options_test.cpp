/*
 * Tests the command-line helpers. ParseCliOptions fills CliOptions from an argument list or fails
 * with a message. GlobalOptionsAfterTool moves global options behind a tool's name. The small
 * helpers build the version text, join URLs and map the final crawl state to an exit status.
 */
#include "app/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crawl_view.h"

namespace {

TEST(CliOptionsTest, ParsesOptionsAndUrls) {
  CliOptions options;
  std::string error;
  // Options and URLs may be interleaved; each non-option argument goes into urls in order.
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

TEST(CliOptionsTest, ParsesProfileSetsAndVersion) {
  CliOptions options;
  std::string error;
  // --set splits at the first "=" only, so "a=b" stays whole as the value and an empty value is
  // kept.
  ASSERT_TRUE(ParseCliOptions({"--profile", "work", "--set", "n_Depth=3", "--set",
                               "s_UserAgent=a=b", "--set", "s_Referer=", "--version"},
                              options, error));
  EXPECT_EQ(options.profile, "work");
  using Sets = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(options.sets, (Sets{{"n_Depth", "3"}, {"s_UserAgent", "a=b"}, {"s_Referer", ""}}));
  EXPECT_TRUE(options.version);
  EXPECT_TRUE(options.urls.empty());
}

TEST(CliOptionsTest, RejectsASetWithoutKeyAndValue) {
  // No "=", an empty key and an empty assignment are each rejected with an error that names --set.
  for (const char* assignment : {"n_Depth", "=3", ""}) {
    SCOPED_TRACE(assignment);
    CliOptions options;
    std::string error;
    EXPECT_FALSE(ParseCliOptions({"--set", assignment}, options, error));
    EXPECT_NE(error.find("--set"), std::string::npos);
  }
  CliOptions options;
  std::string error;
  EXPECT_FALSE(ParseCliOptions({"--profile"}, options, error));
}

// Only "index" and "settings" count as tool names for the reordering test.
bool IsTool(const std::string& name) { return name == "index" || name == "settings"; }

TEST(CliOptionsTest, GlobalOptionsBeforeAToolMoveAfterItsName) {
  using Args = std::vector<std::string>;
  struct Row {
    Args in;
    Args out;
  };
  // Here --home and --profile move with their values only when a tool name follows them. A leading
  // --one-page, a lone "--home" or a URL leaves the list unchanged.
  const Row rows[] = {
      {{"--home", "D", "index", "X"}, {"index", "--home", "D", "X"}},
      {{"--home", "D", "--profile", "P", "settings"},
       {"settings", "--home", "D", "--profile", "P"}},
      {{"index", "--home", "D", "X"}, {"index", "--home", "D", "X"}},
      // Not a tool: a crawl of URLs, left alone.
      {{"--home", "D", "http://a.jp/"}, {"--home", "D", "http://a.jp/"}},
      {{"--one-page", "index"}, {"--one-page", "index"}},
      {{"--home"}, {"--home"}},
      {{}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.in));
    EXPECT_EQ(GlobalOptionsAfterTool(row.in, IsTool), row.out);
  }
}

TEST(CliOptionsTest, VersionTextNamesTheProgram) {
  const std::string text = VersionText();
  // rfind at position 0 checks that the text starts with the program name. The size check requires
  // something between that name and the final newline.
  EXPECT_EQ(text.rfind("daveriv-cli ", 0), 0u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_GT(text.size(), std::string("daveriv-cli \n").size());
}

TEST(CliOptionsTest, UrlsAreJoinedWithCrLfBetween) {
  EXPECT_EQ(JoinUrls({}), "");
  EXPECT_EQ(JoinUrls({"http://a.jp/"}), "http://a.jp/");
  // CRLF goes only between URLs, never after the last one.
  EXPECT_EQ(JoinUrls({"http://a.jp/", "http://b.jp/"}), "http://a.jp/\r\nhttp://b.jp/");
}

TEST(CliOptionsTest, ExitStatusFollowsTheFinalState) {
  EXPECT_EQ(ExitStatusForResult(UI_FINISHED), 0);
  EXPECT_EQ(ExitStatusForResult(UI_NOTHING_FETCHED), 1);
  EXPECT_EQ(ExitStatusForResult(UI_STOPPED), 2);
}

}  // namespace
