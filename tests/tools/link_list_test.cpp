/*
 * Tests the link-list tool on saved files. ListFileLinks reads a saved page or style sheet and
 * returns the links it finds, resolved against the file's own directory. LinkViewerFilePath turns
 * a typed path into the name the file would be stored under, and FormatLinkList writes a list as
 * text. The fixture places the page at save/s/index.html inside a fresh temporary directory, so
 * relative links resolve to known absolute paths.
 */
#include "tools/link_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/temp_dir.h"
#include "tools/tree_fixture.h"

namespace {

using tree_fixture::MakeFile;
using tree_fixture::ReadAll;
using Urls = std::vector<std::string>;

class LinkList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The save directory and the page below it are only paths here; each test writes the file it
    // needs.
    save = temp.path() + "/save";
    page = save + "/s/index.html";
  }

  Urls List(const std::string& path) {
    Urls urls;
    // Fails the test unless the file was listed, and returns the links in the order given.
    EXPECT_EQ(ListFileLinks(path, "", urls), LinkListResult::kListed);
    return urls;
  }

  TempDir temp;
  std::string save;
  std::string page;
};

TEST_F(LinkList, PageLinksResolveAgainstTheFileInQueueOrder) {
  const std::string html =
      "<html><head><title>t</title>\r\n"
      "<link rel=\"stylesheet\" href=\"css/site.css\">\r\n"
      "</head><body>\r\n"
      "<img src=\"img/a.gif\">\r\n"
      "<a href=\"http://www.example.com/page.html\">absolute</a>\r\n"
      "<a href=\"sub/page.html\">p</a><a href=\"sub/page.html\">same, next to it</a>\r\n"
      "<img src=\"img/a.gif\">\r\n"
      "<a href=\"../up.html\">up</a>\r\n"
      "<a href=\"mailto:x@y.example.com\">mail</a>\r\n"
      "<a href=\"https://secure.example.com/\">https, as http</a>\r\n"
      "<a href=\"ftp://files.example.com/f.zip\">other scheme</a>\r\n"
      "<a href=\"javascript:void(0)\">script</a>\r\n"
      "</body></html>\r\n";
  // The page has links of several schemes, a relative link to the parent directory, and duplicates
  // both adjacent and far apart.
  MakeFile(page, html);
  // Each found link goes to the front of the queue, so the last found is
  // listed first; a repeated link is listed once.
  EXPECT_EQ(List(page), (Urls{
                            "https://secure.example.com/",
                            save + "/up.html",
                            save + "/s/img/a.gif",
                            save + "/s/sub/page.html",
                            "http://www.example.com/page.html",
                            save + "/s/css/site.css",
                        }));
  // Listing must not rewrite the file on disk.
  EXPECT_EQ(ReadAll(page), html);  // the processing's edits are not kept
}

TEST_F(LinkList, StyleSheetListsItsUrlValues) {
  const std::string css = save + "/s/css/site.css";
  MakeFile(css,
           "body { background: url(../img/bg.png) }\r\n"
           ".x { background: url('dots.gif') }\r\n"
           "/* <a href=\"not-a-link.html\"> */\r\n");
  // The url() value found second is listed first, and the href inside the comment is not taken as
  // a link.
  EXPECT_EQ(List(css), (Urls{save + "/s/css/dots.gif", save + "/s/img/bg.png"}));
}

TEST_F(LinkList, LinkThatEndsAnotherIsStillListed) {
  // The local link's text is the tail of the absolute one listed before it.
  MakeFile(page, "<img src=\"a.gif\"><img src=\"http://www.h.com" + save + "/s/a.gif\">");
  EXPECT_EQ(List(page), (Urls{"http://www.h.com" + save + "/s/a.gif", save + "/s/a.gif"}));
}

TEST_F(LinkList, UnreadableTargetsAreInvalid) {
  MakeFile(page, "<img src=\"a.gif\">");
  // A missing file, a directory and an empty path all give kInvalidFile without touching the
  // output list.
  for (const std::string& path : {save + "/s/none.html", save + "/s", std::string()}) {
    SCOPED_TRACE(path);
    Urls urls = {"kept"};
    EXPECT_EQ(ListFileLinks(path, "", urls), LinkListResult::kInvalidFile);
    EXPECT_EQ(urls, Urls{"kept"});
  }
}

TEST_F(LinkList, TypedPathNamesTheStoredFile) {
  // Relative typed paths resolve against the working directory, so it is set to the temporary
  // directory.
  ASSERT_EQ(chdir(temp.path().c_str()), 0);
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"/a/b.cgi?x=1", "/a/b.cgi_x=1"},
      {"/a/%41.html", "/a/A.html"},
      {" /a/b.html \r\n", "/a/b.html"},
      {"/a/b|c*.html",
       "/a/b\x81\x62"
       "c\x81\x96.html"},
      {"rel/a.html", temp.path() + "/rel/a.html"},
      {"./a.html", temp.path() + "/a.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A query's "?" becomes "_", percent escapes are decoded and surrounding blanks and line ends
    // are trimmed. "|" and "*" are each replaced by the two-byte sequences shown.
    EXPECT_EQ(LinkViewerFilePath(c.typed), c.stored);
  }
  // The working directory is moved out of the temporary directory before the fixture removes it.
  ASSERT_EQ(chdir("/"), 0);
}

TEST(LinkListFormat, OneLinkPerCrLfLine) {
  // Every link is followed by CRLF, including the last, and an empty list gives an empty string.
  EXPECT_EQ(FormatLinkList({}), "");
  EXPECT_EQ(FormatLinkList({"/a/b.gif", "http://x.jp/"}), "/a/b.gif\r\nhttp://x.jp/\r\n");
}

}  // namespace
