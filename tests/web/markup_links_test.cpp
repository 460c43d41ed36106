/*
 * Tests how markup_links classifies a tag's attributes: whether an attribute holds a link, what
 * kind of link it is, and what file kind its target is expected to be. It also tests how a srcset
 * value is split into its URLs. RoleOf parses one tag with TagReader, finds the named attribute,
 * and hands the tag and the attribute to ClassifyAttribute. The tag has to be passed because the
 * answer can depend on other attributes such as rel, as, name or http-equiv.
 */
#include "web/markup_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The three parts of an AttributeRole that the table compares.
struct Role {
  ValueRole role;
  LinkKind kind;
  FileKind hint;
};

// The role of the attribute named `attribute` in the first tag of `tag`.
Role RoleOf(const std::string& tag, const char* attribute) {
  // Read(0, read) parses the tag that starts at offset 0; failure means the test text is not a
  // tag.
  TagReader reader(tag);
  StartTag read;
  EXPECT_TRUE(reader.Read(0, read)) << tag;
  const TagAttribute* found = FindAttribute(reader, read, attribute);
  EXPECT_NE(found, nullptr) << tag;
  // The EXPECT_NE above has already failed; a text role is returned so the caller still has
  // something to compare.
  if (found == nullptr) return {ValueRole::kText, LINK_OTHER, KIND_OTHER};
  const AttributeRole role = ClassifyAttribute(reader, read, *found);
  return {role.role, role.kind, role.hint};
}

// The same attribute name is classified by its tag and its neighbours. "data" is a URL on object
// but text on div, "code" is a link only on applet, "value" is a list only beside name=movie, and
// "content" is a refresh only with http-equiv=Refresh. On link, the words in rel choose between
// LINK_SRC, LINK_HREF and plain text, rel=preload takes its file kind from "as", and tag names,
// attribute names and rel values match regardless of case.
TEST(MarkupLinksTest, ClassifiesTheAttributesThatHoldLinks) {
  struct Case {
    std::string tag;
    const char* attribute;
    ValueRole role;
    LinkKind kind;
    FileKind hint;
  };
  const ValueRole url = ValueRole::kUrl;
  const ValueRole text = ValueRole::kText;
  const std::vector<Case> cases = {
      {"<a href=x>", "href", url, LINK_HREF, KIND_OTHER},
      {"<area href=x>", "href", url, LINK_HREF, KIND_OTHER},
      {"<img src=x>", "src", url, LINK_SRC, KIND_OTHER},
      {"<script src=x>", "src", url, LINK_SRC, KIND_SCRIPT},
      {"<img lowsrc=x>", "lowsrc", url, LINK_SRC, KIND_OTHER},
      {"<img data-src=x>", "data-src", url, LINK_SRC, KIND_OTHER},
      {"<img data-original=x>", "data-original", url, LINK_SRC, KIND_OTHER},
      {"<img srcset=x>", "srcset", ValueRole::kSrcset, LINK_SRC, KIND_OTHER},
      {"<source data-srcset=x>", "data-srcset", ValueRole::kSrcset, LINK_SRC, KIND_OTHER},
      {"<video poster=x>", "poster", url, LINK_SRC, KIND_OTHER},
      {"<track src=x>", "src", url, LINK_SRC, KIND_OTHER},
      {"<object data=x>", "data", url, LINK_SRC, KIND_OTHER},
      {"<div data=x>", "data", text, LINK_OTHER, KIND_OTHER},
      {"<embed src=x>", "src", url, LINK_SRC, KIND_OTHER},
      {"<image href=x>", "href", url, LINK_SRC, KIND_OTHER},
      {"<use xlink:href=x>", "xlink:href", url, LINK_SRC, KIND_OTHER},
      {"<a xlink:href=x>", "xlink:href", url, LINK_HREF, KIND_OTHER},
      {"<link rel=stylesheet href=x>", "href", url, LINK_SRC, KIND_CSS},
      {"<link rel=\"alternate stylesheet\" href=x>", "href", url, LINK_SRC, KIND_CSS},
      {"<LINK REL=StyleSheet HREF=x>", "href", url, LINK_SRC, KIND_CSS},
      {"<link rel=\"shortcut icon\" href=x>", "href", url, LINK_SRC, KIND_OTHER},
      {"<link rel=apple-touch-icon href=x>", "href", url, LINK_SRC, KIND_OTHER},
      {"<link rel=manifest href=x>", "href", url, LINK_SRC, KIND_OTHER},
      {"<link rel=preload as=style href=x>", "href", url, LINK_SRC, KIND_CSS},
      {"<link rel=preload as=script href=x>", "href", url, LINK_SRC, KIND_SCRIPT},
      {"<link rel=preload as=font href=x>", "href", url, LINK_SRC, KIND_OTHER},
      {"<link rel=modulepreload href=x>", "href", url, LINK_SRC, KIND_SCRIPT},
      {"<link rel=next href=x>", "href", url, LINK_HREF, KIND_OTHER},
      {"<link rel=prev href=x>", "href", url, LINK_HREF, KIND_OTHER},
      {"<link rel=alternate href=x>", "href", url, LINK_HREF, KIND_OTHER},
      {"<link rel=dns-prefetch href=x>", "href", text, LINK_OTHER, KIND_OTHER},
      {"<link rel=preconnect href=x>", "href", text, LINK_OTHER, KIND_OTHER},
      {"<base href=x>", "href", text, LINK_OTHER, KIND_OTHER},
      {"<body background=x>", "background", url, LINK_OTHER, KIND_OTHER},
      {"<form action=x>", "action", url, LINK_HREF, KIND_OTHER},
      {"<applet code=x>", "code", url, LINK_OTHER, KIND_OTHER},
      {"<code code=x>", "code", text, LINK_OTHER, KIND_OTHER},
      {"<applet archive=x>", "archive", ValueRole::kList, LINK_LIST, KIND_OTHER},
      {"<param name=movie value=x>", "value", ValueRole::kList, LINK_LIST, KIND_OTHER},
      {"<input type=text value=x>", "value", text, LINK_OTHER, KIND_OTHER},
      {"<meta http-equiv=Refresh content=x>", "content", ValueRole::kRefresh, LINK_REFRESH,
       KIND_OTHER},
      {"<meta name=description content=x>", "content", text, LINK_OTHER, KIND_OTHER},
      {"<p style=x>", "style", ValueRole::kStyle, LINK_STYLE, KIND_OTHER},
      {"<a onclick=x>", "onclick", ValueRole::kScript, LINK_OTHER, KIND_OTHER},
      {"<html xmlns=x>", "xmlns", text, LINK_OTHER, KIND_OTHER},
      {"<svg xmlns:xlink=x>", "xmlns:xlink", text, LINK_OTHER, KIND_OTHER},
      {"<img alt=x>", "alt", text, LINK_OTHER, KIND_OTHER},
      {"<a title=x>", "title", text, LINK_OTHER, KIND_OTHER},
  };
  for (const Case& c : cases) {
    const Role role = RoleOf(c.tag, c.attribute);
    EXPECT_EQ(role.role, c.role) << c.tag;
    EXPECT_EQ(role.kind, c.kind) << c.tag;
    EXPECT_EQ(role.hint, c.hint) << c.tag;
  }
}

// SplitSrcset returns offsets of each candidate URL into the value and leaves out descriptors such
// as "2x" and "480w". A comma inside a run of non-space characters belongs to the URL, so
// "a.jpg,b.jpg" is one candidate while "a.jpg, b.jpg" is two. A parenthesised part is skipped
// whole even when it contains commas, and empty candidates yield nothing.
TEST(MarkupLinksTest, SplitsSrcsetIntoItsUrls) {
  struct Case {
    std::string value;
    std::vector<std::string> urls;
  };
  const std::vector<Case> cases = {
      {"a.jpg", {"a.jpg"}},
      {"a.jpg 1x, b.jpg 2x", {"a.jpg", "b.jpg"}},
      {" a.jpg 480w,\n b.jpg 800w ", {"a.jpg", "b.jpg"}},
      {"a.jpg,b.jpg", {"a.jpg,b.jpg"}},  // a comma inside a URL belongs to it
      {"a.jpg, b.jpg", {"a.jpg", "b.jpg"}},
      {"img/a,b.jpg 1x", {"img/a,b.jpg"}},
      {"a.jpg (max-width: 1px, x) 1x, b.jpg", {"a.jpg", "b.jpg"}},
      {"", {}},
      {" , ,", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> urls;
    for (const SrcsetCandidate& candidate : SplitSrcset(c.value)) {
      // Each candidate is the half-open range [start, end) of the value.
      urls.push_back(c.value.substr(candidate.start, candidate.end - candidate.start));
    }
    EXPECT_EQ(urls, c.urls) << c.value;
  }
}

}  // namespace
