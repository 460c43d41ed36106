/*
 * Checks that text from servers is converted from Shift_JIS to UTF-8 with control bytes shown as
 * \xNN escapes, both by TerminalText and in what TerminalView writes. Also checks that
 * CutToColumns cuts status text by terminal columns, counting wide characters as two and dropping
 * one that would cross the edge.
 */
#include "app/terminal_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(TerminalViewTest, TextFromServersCannotDriveTheTerminal) {
  const struct {
    const char* name;
    std::string sjis;
    std::string shown;
  } cases[] = {
      {"plain ASCII", "http://h/a.html", "http://h/a.html"},
      {"clear screen", "http://h/\x1b[2Jx", "http://h/\\x1B[2Jx"},
      {"bell, tab, DEL", "a\x07\tb\x7f", "a\\x07\\x09b\\x7F"},
      {"double-byte text", "\x83\x5c\x95\x5c", "\xe3\x82\xbd\xe8\xa1\xa8"},  // ソ表
      {"double-byte text and an escape", "\x83\x5c\x1b]0;t\x07", "\xe3\x82\xbd\\x1B]0;t\\x07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TerminalText(c.sjis), c.shown);
  }
}

TEST(TerminalViewTest, StatusLineIsCutByTerminalColumns) {
  const struct {
    const char* name;
    std::string text;
    int columns;
    std::string kept;
  } cases[] = {
      {"ASCII that fits", "remaining 3", 20, "remaining 3"},
      {"ASCII cut", "remaining 3", 5, "remai"},
      {"kana take two columns", "残り 3  取得 1", 6, "残り 3"},
      {"a wide character is not split across the edge", "残り", 3, "残"},
      {"half-width katakana take one", "ｱｲｳ", 2, "ｱｲ"},
      {"full-width letters take two", "ＡＢ", 3, "Ａ"},
      {"exactly full", "エラー", 6, "エラー"},
      {"nothing fits", "残り", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutToColumns(c.text, c.columns), c.kept);
  }
}

TEST(TerminalViewTest, ErrorLinesAndSavedPathsAreEscaped) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    // The view is destroyed at the end of this block, before the file is flushed and read back.
    TerminalView view(out, false);
    view.AddErrorLine("No Response : http://h/\x1b[2J", false);
    view.AddToSiteTree("h/\x1b]0;owned\x07.html", 5);
  }
  std::fflush(out);
  std::rewind(out);
  std::string text;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  std::fclose(out);
  // No raw ESC byte may reach the output through either the error line or the site tree.
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_NE(text.find("http://h/\\x1B[2J"), std::string::npos) << text;
  EXPECT_NE(text.find("h/\\x1B]0;owned\\x07.html"), std::string::npos) << text;
}

}  // namespace
