#include <gtest/gtest.h>

#include "base/settings_text.h"
#include "settings/profiles.h"
#include "settings/settings.h"

namespace {

// A pair with a blank find cannot be written (the reader drops empty
// elements); it is left out so the pairs after it keep their partners. A
// pair with an empty replacement is kept.
TEST(ReplacePairsTest, PairsSurviveSavingAndLoading) {
  struct Row {
    const char* name;
    StringList written;
    StringList read;
  };
  const std::vector<Row> rows = {
      {"complete pairs", {"/old/", "/new/", "a", "b"}, {"/old/", "/new/", "a", "b"}},
      // "Delete this text from URLs": kept, in its place among the pairs.
      {"empty replacement", {"/ads/", "", "/old/", "/new/"}, {"/ads/", "", "/old/", "/new/"}},
      {"empty replacements between",
       {"a", "b", "?sid=", "", "c", "d", "&x=", ""},
       {"a", "b", "?sid=", "", "c", "d", "&x=", ""}},
      {"empty replacement before an unpaired last", {"a,b", "", "left"}, {"a,b", "", "left"}},
      {"blank find", {"  ", "x", "/old/", "/new/"}, {"/old/", "/new/"}},
      {"unpaired last kept", {"/old/", "/new/", "left"}, {"/old/", "/new/", "left"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Settings saved;
    saved.ResetSettings();
    saved.l_ReplaceURL = row.written;
    Settings loaded;
    loaded.ResetSettings();
    ReadProfileText(loaded, FormatProfileText(saved));
    EXPECT_EQ(loaded.l_ReplaceURL, row.read);
  }
}

// A reader that knows only l_ReplaceURL (an older program) sees the
// complete pairs, never a find paired with the next pair's find.
TEST(ReplacePairsTest, OlderReadersSeeTheOtherPairsUnchanged) {
  Settings saved;
  saved.ResetSettings();
  saved.l_ReplaceURL = {"?sid=", "", "/old/", "/new/"};
  const SettingsText text = FormatProfileText(saved);
  StringList plain;
  text.GetList("l_ReplaceURL", plain);
  EXPECT_EQ(plain, (StringList{"/old/", "/new/"}));
}

}  // namespace
