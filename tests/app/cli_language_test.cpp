/*
 * Checks LocaleIsJapanese on rows of LC_ALL, LC_MESSAGES and LANG values. The first of the three
 * that is set and non-empty decides. That value counts as Japanese when it starts with lowercase
 * "ja", so "jam" matches and "Ja_JP" does not.
 */
#include "app/cli_language.h"

#include <gtest/gtest.h>

namespace {

TEST(CliLanguageTest, TheFirstSetLocaleVariableDecides) {
  struct Row {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool japanese;
  };
  const Row rows[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "C.UTF-8", false},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, "ja_JP.UTF-8", true},
      {nullptr, nullptr, "ja", true},
      {nullptr, "ja_JP.eucJP", "en_GB.UTF-8", true},
      {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", false},
      {"", "", "ja_JP.UTF-8", true},  // empty counts as unset
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
      {"ja_JP.UTF-8", "C", "C", true},
      {nullptr, nullptr, "jam", true},  // only the language part is compared
      {nullptr, nullptr, "Ja_JP", false},
  };
  for (const Row& row : rows) {
    // The trace shows each variable's value, with "-" for null, so a failing row can be told
    // apart.
    SCOPED_TRACE(std::string(row.lcAll ? row.lcAll : "-") + "/" +
                 (row.lcMessages ? row.lcMessages : "-") + "/" + (row.lang ? row.lang : "-"));
    EXPECT_EQ(LocaleIsJapanese(row.lcAll, row.lcMessages, row.lang), row.japanese);
  }
}

}  // namespace
