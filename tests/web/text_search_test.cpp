/*
 * Checks TextSearch and FindCharStepping against MemBuffer's FindText and FindChar on random text
 * full of Shift_JIS lead bytes, with start and limit values that include -1 and positions past the
 * end.
 */
#include "web/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(TextSearchTest, AgreesWithFindText) {
  // Letters of the needles in both cases, lead bytes that make the search
  // step two bytes, and a lead byte that starts a needle.
  const std::string alphabet = "hrefHREFurl(x \x81\x9f\xe0";
  std::mt19937 random(7);
  for (const char* needle : {"href", "url(", "h", "\x81\x9f", "\x81"}) {
    const TextSearch search(needle);
    for (int round = 0; round < 500; ++round) {
      std::string bytes;
      const int length = static_cast<int>(random() % 40);
      for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
      const MemBuffer text(bytes);
      // "from" ranges over -1 to the length and "limit" over 0 to length+2, so bounds outside the
      // text are compared as well.
      const int from = static_cast<int>(random() % (length + 2)) - 1;
      const int limit = static_cast<int>(random() % (length + 3));
      ASSERT_EQ(search.Find(text, from, limit), text.FindText(needle, from, limit, 0))
          << "needle " << needle << ", from " << from << ", limit " << limit << ", text " << bytes;
    }
  }
}

TEST(FindCharSteppingTest, AgreesWithFindChar) {
  const std::string alphabet = "><=)ab\x81\x9f\xe0";
  std::mt19937 random(11);
  for (const char ch : {'>', '=', ')'}) {
    for (int round = 0; round < 500; ++round) {
      std::string bytes;
      const int length = static_cast<int>(random() % 40);
      for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
      const MemBuffer text(bytes);
      const int from = static_cast<int>(random() % (length + 2)) - 1;
      const int limit = static_cast<int>(random() % (length + 3));
      ASSERT_EQ(FindCharStepping(text, ch, from, limit), text.FindChar(ch, from, limit))
          << "char " << ch << ", from " << from << ", limit " << limit << ", text " << bytes;
    }
  }
  // An empty buffer gives -1 even when the limit lies past its end.
  EXPECT_EQ(FindCharStepping(MemBuffer(), '>', 0, 5), -1);
}

TEST(TextSearchTest, EmptyTextOrNeedle) {
  EXPECT_EQ(TextSearch("a").Find(MemBuffer(), 0, 10), -1);
  // An empty needle never matches.
  EXPECT_EQ(TextSearch("").Find(MemBuffer(std::string_view("abc")), 0, 3), -1);
}

}  // namespace
