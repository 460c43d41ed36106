/*
 * Checks that StatusTextCaption gives the CP932 caption for each status code by converting it to
 * UTF-8 and comparing it with the expected Japanese text.
 */
#include "engine/crawl_view.h"

#include <gtest/gtest.h>

#include "platform/charset.h"

namespace {

TEST(CrawlViewTest, StatusCaptionsAreTheJapaneseTexts) {
  const struct {
    int code;
    const char* utf8;
  } rows[] = {
      {STATUS_WAITING, "待機中"},
      {STATUS_FINISHED, "ダウンロード終了"},
      {STATUS_NOTHING, "何もダウンロードできませんでした"},
      {STATUS_STOPPED, "ダウンロード停止"},
      {STATUS_DOWNLOADING, "ダウンロード中"},
      {99, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    std::string utf8;
    // The unknown code 99 must still convert successfully and yield an empty string.
    ASSERT_TRUE(platform::ConvertEncoding(StatusTextCaption(row.code), platform::Encoding::Cp932,
                                          platform::Encoding::Utf8, utf8));
    EXPECT_EQ(utf8, row.utf8);
  }
}

}  // namespace
