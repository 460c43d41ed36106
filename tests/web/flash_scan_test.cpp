/*
 * Tests scanning Flash movies for links through ProcessBothWays, ScanCompressedFlash and
 * ScanDottedStrings. An uncompressed "FWS" movie is scanned and also rewritten, with each absolute
 * URL turned into a relative one of the same width. A "CWS" movie is inflated for scanning but
 * stored as it came. Each movie yields links two ways: signature strings become followed links
 * referred by the embedding page, and dotted strings become embedded files referred by the movie.
 * ScanCompressedFlash returns how many bytes it inflated, and an optional limit caps that count.
 */
#include "web/flash_scan.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "web/page_processing.h"

namespace {

// The explicit length keeps embedded NUL bytes, which the plain const char* constructor would stop
// at.
std::string Bytes(const char* text, size_t length) { return std::string(text, length); }

// The actions of a small movie: a base URL after "url", a get-URL action
// with a relative target, a push of an absolute URL.
std::string MovieBody() {
  // The lengths include every NUL: "url\0" is 4 bytes, the URL 23 and the closing NUL 1, which
  // makes 28.
  return Bytes("url\x00http://cdn.example/base\x00", 28) +
         Bytes("\x08\x00\x83\x0e\x00go/next.html\x00_top\x00", 23) +
         Bytes("\x00\x00\x96\x0c\x00\x00http://other.example/p.html\x00", 34);
}

// The signature plus 5 and 13 fixed bytes makes a 21-byte header in front of the body.
std::string MovieHeader(const char* signature) {
  return std::string(signature) + Bytes("\x05\x50\x00\x00\x00", 5) +
         Bytes("\x01\x02\x03\x04\x05\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 13);
}

std::string Compress(const std::string& body) {
  // compressBound gives the largest output possible. compress2 then sets size to the real length,
  // and resize trims the string to it.
  uLongf size = compressBound(static_cast<uLong>(body.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()),
                      Z_BEST_COMPRESSION),
            Z_OK);
  out.resize(size);
  return out;
}

std::string CompressedMovie(const std::string& body) {
  // Eight bytes come before the zlib stream: "CWS" and five header bytes.
  return "CWS" + Bytes("\x06\x00\x00\x00\x00", 5) + Compress(body);
}

// Signature strings are followed as hyperlinks, dotted strings as files
// the movie loads.
UrlEntry Entry(std::string url, std::string referrer, int kind = KIND_LINK) {
  return UrlEntry{std::move(url), kind, std::move(referrer), 0};
}

// The Flash file is http://www.site.example/m.swf, embedded by the page
// http://www.site.example/a/index.html.
FakeLinkContext MovieContext() {
  FakeLinkContext context;
  // Only the page URL changes to the movie. pageReferrer keeps its default, /a/index.html, which
  // signature strings take as their referrer.
  context.pageUrl = H("/m.swf");
  return context;
}

// The same two URLs appear twice, once from each kind of scan. The relative "go/next.html"
// resolves against the base URL as a signature string, but against /a/, the embedding page's
// directory, as a dotted string.
const std::vector<UrlEntry> kMovieLinks = {
    // Signature strings: relative to the base URL, referred by the page.
    Entry("http://cdn.example/base/go/next.html", H("/a/index.html")),
    Entry("http://other.example/p.html", H("/a/index.html")),
    // Dotted strings, relative to the page's directory.
    Entry("http://cdn.example/base", H("/m.swf"), KIND_EMBEDDED),
    Entry(H("/a/go/next.html"), H("/m.swf"), KIND_EMBEDDED),
    Entry("http://other.example/p.html", H("/m.swf"), KIND_EMBEDDED),
};

TEST(FlashScanTest, UncompressedMovieIsScannedAndRewrittenAtFixedWidth) {
  const std::string movie = MovieHeader("FWS") + MovieBody();
  const Processed result = ProcessBothWays(MovieContext(), movie, KIND_FLASH);
  EXPECT_EQ(result.entries, kMovieLinks);
  std::string rewritten = movie;
  for (size_t at = rewritten.find("http://"); at != std::string::npos;
       at = rewritten.find("http://", at)) {
    rewritten.replace(at, 7, "    ../");
  }
  EXPECT_EQ(result.page, rewritten);
}

TEST(FlashScanTest, ModeTwoLeavesTheMovieAlone) {
  FakeLinkContext context = MovieContext();
  // Rewrite mode 2 leaves the bytes unchanged, but links are still collected.
  context.settings.n_RewriteHTML = 2;
  const std::string movie = MovieHeader("FWS") + MovieBody();
  const Processed result = ProcessBothWays(context, movie, KIND_FLASH);
  EXPECT_EQ(result.page, movie);
  EXPECT_EQ(result.entries.size(), kMovieLinks.size());
}

TEST(FlashScanTest, CompressedMovieIsInflatedAndStoredUnchanged) {
  const std::string movie = CompressedMovie(MovieBody());
  const Processed result = ProcessBothWays(MovieContext(), movie, KIND_FLASH);
  EXPECT_EQ(result.entries, kMovieLinks);
  // Links are found from the inflated copy, while the file is stored exactly as it was received.
  EXPECT_EQ(result.page, movie);
}

TEST(FlashScanTest, EachWindowIsAFileOfItsOwn) {
  // The base URL is in the first window; the relative string of the second
  // window is taken from the page's directory.
  const std::string body = Bytes("url\x00http://cdn.example/base\x00", 28) +
                           std::string(40000, '\x01') +
                           Bytes("\x00\x00\x96\x0c\x00\x00rel/y.html\x00", 17);
  const Processed result = ProcessBothWays(MovieContext(), CompressedMovie(body), KIND_FLASH);
  EXPECT_EQ(result.links, (std::vector<std::string>{"http://cdn.example/base", H("/a/rel/y.html"),
                                                    H("/a/rel/y.html")}));
}

TEST(FlashScanTest, BrokenStreamsGiveWhatWasInflated) {
  // Two copies of the body with 70000 filler bytes between them, so a stream cut in half stops
  // partway through.
  const std::string body = MovieBody() + std::string(70000, '\x01') + MovieBody();
  const std::string whole = CompressedMovie(body);
  struct Case {
    const char* name;
    std::string file;
    size_t inflated;
  };
  const std::vector<Case> cases = {
      {"whole", whole, body.size()},
      {"truncated", whole.substr(0, whole.size() / 2), 0},  // checked below: less than whole
      {"corrupt", "CWS" + Bytes("\x06\x00\x00\x00\x00", 5) + std::string(40, '\x7f'), 0},
      {"header only", "CWS" + Bytes("\x06\x00\x00\x00\x00", 5) + std::string(13, '\0'), 0},
  };
  for (const Case& c : cases) {
    FakeLinkContext context = MovieContext();
    const BaseTagState baseTag;
    LinkSink sink(context, baseTag);
    const size_t inflated = ScanCompressedFlash(c.file, sink);
    // For the truncated row the stored count is not compared; it is enough that less than the
    // whole body came out.
    if (std::string(c.name) == "truncated") {
      EXPECT_LT(inflated, body.size()) << c.name;
    } else {
      EXPECT_EQ(inflated, c.inflated) << c.name;
    }
  }
}

TEST(FlashScanTest, InflatingIsBounded) {
  // 4 MB of zeros compress to a few kilobytes.
  const std::string bomb = CompressedMovie(std::string(4u << 20, '\0'));
  FakeLinkContext context = MovieContext();
  const BaseTagState baseTag;
  LinkSink sink(context, baseTag);
  // With a limit of 1048576, or 100 bytes more, exactly that many bytes are inflated. With no
  // limit, the whole 4194304 are. Zeros hold no strings, so nothing is pushed.
  EXPECT_EQ(ScanCompressedFlash(bomb, sink, 1u << 20), 1u << 20);
  EXPECT_EQ(ScanCompressedFlash(bomb, sink, (1u << 20) + 100), (1u << 20) + 100);
  EXPECT_EQ(ScanCompressedFlash(bomb, sink), 4u << 20);
  EXPECT_TRUE(context.pushed.empty());
}

TEST(FlashScanTest, ShortFilesAreNotScanned) {
  const Processed result =
      ProcessBothWays(MovieContext(), Bytes("FWS\x00\x00\x00\x00go/next.html\x00", 20), KIND_FLASH);
  EXPECT_TRUE(result.links.empty());
}

TEST(DottedStringsTest, TakesRunsBetweenLowBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> links;
  };
  // A run counts only between two low bytes, with a 2 to 4 character extension and a dot that is
  // not too near its start. A leading "_", "..", "@", or a run at either end of the file rejects
  // it. A run with several dots still gives one link.
  const std::vector<Case> cases = {
      {"file name", Bytes("\x00img/a.gif\x01", 11), {H("/a/img/a.gif")}},
      {"absolute URL", Bytes("\x03http://x.example/a\x00", 20), {"http://x.example/a"}},
      {"run at the start of the file", Bytes("img/a.gif\x00", 10), {}},
      {"run at the end of the file", Bytes("\x00img/a.gif", 10), {}},
      {"stopped by a byte above 20", "\"img/a.gif\"", {}},
      {"extension of 5", Bytes("\x00img/a.jpeg2\x00", 13), {}},
      {"dot too early", Bytes("\x00x.gif\x00", 7), {}},
      {"starts with _", Bytes("\x00_x/a.gif\x00", 10), {}},
      {"holds ..", Bytes("\x00../a.gif\x00", 10), {}},
      {"holds @", Bytes("\x00me@x.com\x00", 10), {}},
      {"several dots, one link",
       Bytes("\x00http://a.b.example/c.d\x00", 24),
       {"http://a.b.example/c.d"}},
  };
  for (const Case& c : cases) {
    FakeLinkContext context;
    const BaseTagState baseTag;
    LinkSink sink(context, baseTag);
    ScanDottedStrings(c.bytes, sink);
    EXPECT_EQ(PushedUrls(context), c.links) << c.name;
  }
}

}  // namespace
