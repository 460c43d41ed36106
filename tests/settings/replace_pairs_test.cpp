#include <gtest/gtest.h>

#include "settings/profiles.h"
#include "settings/settings.h"

namespace {

// A pair with an empty side cannot be written (the reader drops empty
// elements); it is left out so the pairs after it keep their partners.
TEST(ReplacePairsTest, PairsWithAnEmptySideAreLeftOutWhenSaved) {
  struct Row {
    const char* name;
    StringList written;
    StringList read;
  };
  const std::vector<Row> rows = {
      {"complete pairs", {"/old/", "/new/", "a", "b"}, {"/old/", "/new/", "a", "b"}},
      {"empty replacement", {"/ads/", "", "/old/", "/new/"}, {"/old/", "/new/"}},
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

}  // namespace
