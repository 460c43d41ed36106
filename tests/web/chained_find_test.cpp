#include "web/chained_find.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Random pages of the bytes that matter to the search (letters of the
// needles in both cases, lead bytes that make it skip) against FindText
// itself, from growing starting points.
TEST(ChainedFindTest, AgreesWithFindText) {
  const std::string alphabet = "-></scrSCRhefHEFx\x81\x9f\xe0";
  std::mt19937 random(20240601);
  for (const char* needle : {"->", "</scr", "href", "\x81\x9f"}) {
    for (int round = 0; round < 300; ++round) {
      std::string bytes;
      const int length = static_cast<int>(random() % 60);
      for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
      const MemBuffer text(bytes);
      const int limit = random() % 2 ? text.size() : static_cast<int>(random() % (length + 1));
      ChainedFind find(needle);
      for (int from = 0; from <= length; from += static_cast<int>(random() % 3)) {
        ASSERT_EQ(find.Find(text, from, limit), text.FindText(needle, from, limit, 0))
            << "needle " << needle << ", from " << from << ", limit " << limit << ", text "
            << bytes;
        if (random() % 4 == 0) ++from;
      }
    }
  }
}

TEST(ChainedFindTest, ResetForgetsFailures) {
  ChainedFind find("->");
  const MemBuffer first(std::string_view("<!-- no end"));
  EXPECT_EQ(find.Find(first, 3, first.size()), -1);
  find.Reset();
  const MemBuffer second(std::string_view("<!-- an end ->"));
  EXPECT_EQ(find.Find(second, 3, second.size()), 12);
}

}  // namespace
