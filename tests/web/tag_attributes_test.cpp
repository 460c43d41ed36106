/*
 * Tests TagReader, which reads the start tag at a given offset into a StartTag; Name and Value
 * give the text of the tag name and of each attribute, and each TagAttribute records whether it
 * has a value and how that value was quoted. Read refuses anything that is not a start tag, and
 * tag.end marks the closing ">" so a caller can resume after it; FindAttribute and NameIs look up
 * names without ASCII case.
 */
#include "web/tag_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "name=value" per attribute, the quoting as " ' or nothing around the value,
// "name" alone for an attribute without "=".
std::vector<std::string> Describe(const TagReader& reader, const StartTag& tag) {
  std::vector<std::string> out;
  for (const TagAttribute& a : tag.attributes) {
    std::string item(reader.Name(a));
    if (a.hasValue) {
      // The quote kind is turned back into its character so each expected string shows how the
      // value was quoted.
      const char* q = a.quote == AttributeQuote::kDouble   ? "\""
                      : a.quote == AttributeQuote::kSingle ? "'"
                                                           : "";
      item += "=" + std::string(q) + std::string(reader.Value(a)) + q;
    }
    out.push_back(item);
  }
  return out;
}

// Values are read the way a browser reads them: an attribute name written inside another value
// stays text, ">" inside quotes does not end the tag, an unquoted value keeps a trailing "/", and
// an unterminated quote ends at the next ">".
TEST(TagReaderTest, ReadsAttributesAsABrowserDoes) {
  struct Case {
    const char* name;
    std::string text;
    std::string tagName;
    std::vector<std::string> attributes;
    std::string rest;  // the text after the tag's ">"
  };
  const std::vector<Case> cases = {
      {"double, single and no quotes",
       "<a href=\"x.html\" title='t' id=n>r",
       "a",
       {"href=\"x.html\"", "title='t'", "id=n"},
       "r"},
      {"names inside values are text",
       "<a href=\"https://b.example/issue?&#64;action=redirect&amp;bpo=1\">",
       "a",
       {"href=\"https://b.example/issue?&#64;action=redirect&amp;bpo=1\""},
       ""},
      {"a name inside another value",
       "<img alt=\"src=bad.gif\" src=good.gif>",
       "img",
       {"alt=\"src=bad.gif\"", "src=good.gif"},
       ""},
      {"blanks around =", "<a href = \"b.html\" >", "a", {"href=\"b.html\""}, ""},
      {"attribute without value", "<input checked name=q>", "input", {"checked", "name=q"}, ""},
      {"> inside a quoted value",
       "<a title=\"a>b\" href=c.html>d",
       "a",
       {"title=\"a>b\"", "href=c.html"},
       "d"},
      {"self-closing", "<img src=\"a.gif\"/>x", "img", {"src=\"a.gif\""}, "x"},
      {"unquoted value keeps its slash", "<a href=dir/>x", "a", {"href=dir/"}, "x"},
      {"no blank between quoted values",
       "<a href=\"a.html\"title=\"t\">",
       "a",
       {"href=\"a.html\"", "title=\"t\""},
       ""},
      {"empty values", "<a href=\"\" b=''>", "a", {"href=\"\"", "b=''"}, ""},
      {"value cut by >", "<a href=>x", "a", {"href="}, "x"},
      {"upper-case names kept as written", "<IMG SRC=A.GIF>", "IMG", {"SRC=A.GIF"}, ""},
      {"svg names with a colon", "<use xlink:href=\"#i\"/>", "use", {"xlink:href=\"#i\""}, ""},
      {"tag name ends at /", "<br/>x", "br", {}, "x"},
      {"unterminated quote ends at the next >",
       "<a href=\"x.html>next<b>",
       "a",
       {"href=\"x.html\""},
       "next<b>"},
      {"runs to the end of the text", "<a href=x.html", "a", {"href=x.html"}, ""},
      {"Shift_JIS bytes in a value",
       "<a title=\"\x95\x5c\x83\x7c\" href=\"\x83\x5e.html\">",
       "a",
       {"title=\"\x95\x5c\x83\x7c\"", "href=\"\x83\x5e.html\""},
       ""},
  };
  for (const Case& c : cases) {
    TagReader reader(c.text);
    StartTag tag;
    ASSERT_TRUE(reader.Read(0, tag)) << c.name;
    EXPECT_EQ(reader.Name(tag), c.tagName) << c.name;
    EXPECT_EQ(Describe(reader, tag), c.attributes) << c.name;
    // tag.end is the index of the closing ">" when there is one; when the text runs out, the rest
    // is empty.
    const size_t after = tag.end < c.text.size() ? tag.end + 1 : c.text.size();
    EXPECT_EQ(c.text.substr(after), c.rest) << c.name;
  }
}

// End tags, comments, processing instructions, a blank or a digit after "<", a lone "<" and text
// without "<" all give false.
TEST(TagReaderTest, OnlyStartTagsAreRead) {
  for (const char* text : {"</p>", "<!-- x -->", "<?xml v=1?>", "< a href=x>", "<1>", "<", "x"}) {
    TagReader reader(text);
    StartTag tag;
    EXPECT_FALSE(reader.Read(0, tag)) << text;
  }
}

// The first href quote never closes, so it ends at the first ">", and the img tag after it is
// still read, its own open quote ending at the next ">"; resuming after each tag.end then reads
// all 1001 tags.
TEST(TagReaderTest, TagsAfterAnUnterminatedQuoteAreRead) {
  std::string text = "<a href=\"p0.html>t<img alt='x>";
  for (int i = 1; i < 1000; ++i) text += "<a href=p" + std::to_string(i) + ".html>t";
  TagReader reader(text);
  size_t pos = 0;
  std::vector<std::string> values;
  StartTag tag;
  while ((pos = text.find('<', pos)) != std::string::npos) {
    ASSERT_TRUE(reader.Read(pos, tag));
    ASSERT_EQ(tag.attributes.size(), 1u);
    values.emplace_back(reader.Value(tag.attributes[0]));
    pos = tag.end + 1;
  }
  ASSERT_EQ(values.size(), 1001u);
  EXPECT_EQ(values[0], "p0.html");
  EXPECT_EQ(values[1], "x");
  EXPECT_EQ(values[1000], "p999.html");
}

// FindAttribute matches names without regard to ASCII case and returns null when no name matches;
// NameIs also needs both names to be the same length.
TEST(TagReaderTest, FindsAttributesByFoldedName) {
  const std::string text = "<LINK REL=Stylesheet Href='a.css'>";
  TagReader reader(text);
  StartTag tag;
  ASSERT_TRUE(reader.Read(0, tag));
  const TagAttribute* href = FindAttribute(reader, tag, "href");
  ASSERT_NE(href, nullptr);
  EXPECT_EQ(reader.Value(*href), "a.css");
  EXPECT_EQ(FindAttribute(reader, tag, "src"), nullptr);
  EXPECT_TRUE(NameIs("Rel", "rel"));
  EXPECT_FALSE(NameIs("rels", "rel"));
}

}  // namespace
