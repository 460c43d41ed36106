/*
 * Tests ContentDecoder, which undoes gzip, deflate and brotli content codings a piece at a time,
 * and ParseContentCoding, which maps a Content-Encoding value to a coding. Decode takes input and
 * its length, reports the bytes it consumed through used, writes at most the output size, and
 * returns the bytes produced. Finished and Failed report the end of the stream and an error.
 * DecodeAll drives that loop the way a reader would, over bodies built by the itest helpers.
 */
#include "platform/content_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/compressed_bodies.h"

namespace platform {
namespace {

// Decodes `encoded` fed in pieces of `inStep` bytes into outputs of
// `outStep` bytes, as a reader pulling small chunks would.
struct DecodeResult {
  std::string text;
  bool finished = false;
  bool failed = false;
};

DecodeResult DecodeAll(ContentCoding coding, const std::string& encoded, size_t inStep,
                       size_t outStep) {
  ContentDecoder decoder(coding);
  DecodeResult result;
  std::vector<char> out(outStep);
  size_t offset = 0;
  // The guard caps the loop, so a decoder that keeps asking for more without finishing ends the
  // test instead of hanging it.
  for (int guard = 0; guard < 10000000; ++guard) {
    // Near the end fewer than inStep bytes remain; once all input is used, available is 0 and the
    // decoder can still flush output it holds.
    const size_t available = std::min(inStep, encoded.size() - offset);
    size_t used = 0;
    const size_t produced =
        decoder.Decode(encoded.data() + offset, available, used, out.data(), out.size());
    // offset moves only by used, so bytes the decoder did not take are offered again on the next
    // call.
    offset += used;
    result.text.append(out.data(), produced);
    if (decoder.Failed() || decoder.Finished()) break;
    // No progress with no input left means a cut stream, which ends the loop with neither Finished
    // nor Failed set.
    if (produced == 0 && used == 0 && offset == encoded.size())
      break;  // needs input there is none of
  }
  result.finished = decoder.Finished();
  result.failed = decoder.Failed();
  return result;
}

std::string SampleText() {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + " of the page\r\n";
  return text;
}

TEST(ContentDecoderTest, UndoesEachCodingInAnyPieceSizes) {
  const std::string text = SampleText();
  const struct {
    const char* name;
    ContentCoding coding;
    std::string encoded;
  } cases[] = {
      {"gzip", ContentCoding::kGzip, itest::Gzipped(text)},
      {"deflate with zlib wrapper", ContentCoding::kDeflate, itest::Deflated(text, 15)},
      {"raw deflate", ContentCoding::kDeflate, itest::Deflated(text, -15)},
      {"br", ContentCoding::kBrotli, itest::Brotli(text)},
  };
  for (const auto& c : cases) {
    // A step of 1 splits every header and block across calls; 100000 is larger than any of these
    // bodies, so the whole body arrives in one call.
    for (size_t inStep : {size_t{1}, size_t{7}, size_t{100000}}) {
      // An output step of 1 makes the decoder keep its state between calls that each return a
      // single byte.
      for (size_t outStep : {size_t{1}, size_t{2048}}) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(inStep) + " out " +
                     std::to_string(outStep));
        const DecodeResult result = DecodeAll(c.coding, c.encoded, inStep, outStep);
        EXPECT_FALSE(result.failed);
        EXPECT_TRUE(result.finished);
        EXPECT_TRUE(result.text == text) << "decoded " << result.text.size() << " bytes";
      }
    }
  }
}

TEST(ContentDecoderTest, GzipMembersOneAfterTheOther) {
  const std::string text = SampleText();
  const std::string encoded =
      itest::Gzipped(text.substr(0, 1000)) + itest::Gzipped(text.substr(1000));
  // The whole body goes in one call, so the decoder must carry on past the end of the first member
  // instead of stopping there.
  const DecodeResult result = DecodeAll(ContentCoding::kGzip, encoded, encoded.size(), 2048);
  EXPECT_TRUE(result.finished);
  EXPECT_TRUE(result.text == text);
}

// A member that ends exactly where a read ends must not end the body: the
// next member may come with the next read.
TEST(ContentDecoderTest, GzipMemberArrivingInALaterRead) {
  const std::string text = SampleText();
  const std::string first = itest::Gzipped(text.substr(0, 1000));
  const std::string second = itest::Gzipped(text.substr(1000));
  ContentDecoder decoder(ContentCoding::kGzip);
  std::string decoded;
  std::vector<char> out(1 << 20);
  // Each member is fed in its own loop, and the decoder is not reset between them.
  for (const std::string* piece : {&first, &second}) {
    size_t offset = 0;
    for (int guard = 0; guard < 1000 && !decoder.Failed(); ++guard) {
      size_t used = 0;
      const size_t produced = decoder.Decode(piece->data() + offset, piece->size() - offset, used,
                                             out.data(), out.size());
      offset += used;
      decoded.append(out.data(), produced);
      // This stops once the piece is used up and nothing more comes out.
      if (produced == 0 && used == 0) break;
    }
    // Finished is expected after each member, including the first, yet the decoder must still
    // accept the second member.
    EXPECT_TRUE(decoder.Finished());
  }
  EXPECT_FALSE(decoder.Failed());
  EXPECT_TRUE(decoded == text);
}

// None of these is a whole stream of its coding, so none may count as one;
// bytes a coding can tell are wrong fail at once.
TEST(ContentDecoderTest, BadAndCutStreams) {
  const std::string text = SampleText();
  const std::string gz = itest::Gzipped(text);
  const std::string br = itest::Brotli(text);
  const struct {
    const char* name;
    ContentCoding coding;
    std::string encoded;
    bool failsAtOnce;
  } cases[] = {
      {"plain text called gzip", ContentCoding::kGzip, text, true},
      {"plain text called deflate", ContentCoding::kDeflate, text, true},
      {"plain text called br", ContentCoding::kBrotli, text, false},
      {"gzip cut in half", ContentCoding::kGzip, gz.substr(0, gz.size() / 2), false},
      {"br cut in half", ContentCoding::kBrotli, br.substr(0, br.size() / 2), false},
      {"gzip with a corrupted middle", ContentCoding::kGzip,
       gz.substr(0, 20) + std::string(50, '\xff') + gz.substr(70), true},
      {"empty", ContentCoding::kGzip, "", false},
      {"unsupported", ContentCoding::kUnsupported, gz, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult result = DecodeAll(c.coding, c.encoded, 4096, 2048);
    // Finishing without failing would mean a bad or cut stream was taken as whole; rows not marked
    // failsAtOnce check only this.
    EXPECT_FALSE(result.finished && !result.failed);
    if (c.failsAtOnce) {
      EXPECT_TRUE(result.failed);
    }
  }
}

TEST(ContentDecoderTest, ABombIsDecodedOnlyAsFarAsAsked) {
  const std::string bomb = itest::GzipBomb(size_t{64} << 20);
  // The bomb is under 1 MiB but expands to 64 MiB.
  ASSERT_LT(bomb.size(), size_t{1} << 20);
  ContentDecoder decoder(ContentCoding::kGzip);
  std::vector<char> out(2048);
  size_t used = 0;
  const size_t produced = decoder.Decode(bomb.data(), bomb.size(), used, out.data(), out.size());
  // Output stops when the 2048-byte buffer is full, and the compressed input behind it is left
  // unconsumed.
  EXPECT_EQ(produced, out.size());
  EXPECT_LT(used, bomb.size());  // the rest waits until more output is asked for
  EXPECT_FALSE(decoder.Finished());
}

// Case and surrounding spaces are ignored and x-gzip counts as gzip. Identity in a list is
// skipped, while two real codings in a row give kUnsupported.
TEST(ContentDecoderTest, ParsesContentEncodingValues) {
  const struct {
    const char* value;
    ContentCoding coding;
  } cases[] = {
      {"", ContentCoding::kIdentity},           {"identity", ContentCoding::kIdentity},
      {"gzip", ContentCoding::kGzip},           {" X-GZIP ", ContentCoding::kGzip},
      {"Deflate", ContentCoding::kDeflate},     {"br", ContentCoding::kBrotli},
      {"identity, br", ContentCoding::kBrotli}, {"gzip, br", ContentCoding::kUnsupported},
      {"zstd", ContentCoding::kUnsupported},    {"compress", ContentCoding::kUnsupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ParseContentCoding(c.value), c.coding);
  }
}

}  // namespace
}  // namespace platform
