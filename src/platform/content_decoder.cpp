/*
 * Maps Content-Encoding values to a ContentCoding and implements ContentDecoder over zlib and the
 * Brotli decoder. Decode first checks the failed and finished flags, then passes the call to
 * Unbrotli, or to Inflate, which sets up zlib on first use and feeds input through Step. Impl
 * holds the flags, the zlib stream, the held first byte of a deflate body and the Brotli instance.
 * The destructor frees whichever decoder was started.
 */
#include "platform/content_decoder.h"

#include <brotli/decode.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/http_text.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end + 1 - begin);
}

ContentCoding CodingOfName(std::string_view name) {
  if (name.empty() || EqualsNoCase(name, "identity")) return ContentCoding::kIdentity;
  if (EqualsNoCase(name, "gzip") || EqualsNoCase(name, "x-gzip")) return ContentCoding::kGzip;
  if (EqualsNoCase(name, "deflate")) return ContentCoding::kDeflate;
  if (EqualsNoCase(name, "br")) return ContentCoding::kBrotli;
  return ContentCoding::kUnsupported;
}

// zlib counts in uInt; a call never offers it more than this.
constexpr size_t kMaxZlibStep = UINT_MAX / 2;

}  // namespace

ContentCoding ParseContentCoding(std::string_view contentEncoding) {
  ContentCoding result = ContentCoding::kIdentity;
  size_t begin = 0;
  // The loop runs while begin <= size, so an empty value or a trailing comma still gives one empty
  // name, which counts as identity. For "gzip, br", "gzip" sets result, then "br" meets a result
  // that is not identity and the call returns kUnsupported.
  while (begin <= contentEncoding.size()) {
    size_t comma = contentEncoding.find(',', begin);
    if (comma == std::string_view::npos) comma = contentEncoding.size();
    const ContentCoding coding = CodingOfName(Trim(contentEncoding.substr(begin, comma - begin)));
    if (coding != ContentCoding::kIdentity) {
      // Layered codings are not undone: the body is then not what it names.
      if (result != ContentCoding::kIdentity) return ContentCoding::kUnsupported;
      result = coding;
    }
    begin = comma + 1;
  }
  return result;
}

std::string_view SupportedContentCodings() { return "gzip, deflate, br"; }

struct ContentDecoder::Impl {
  ContentCoding coding;
  bool finished = false;
  bool failed = false;

  // gzip and deflate
  z_stream zlib{};
  bool zlibReady = false;
  std::string deflatePrefix;  // the first byte of a deflate body, until a second arrives

  // br
  BrotliDecoderState* brotli = nullptr;

  bool StartZlib(int windowBits) {
    zlib = z_stream{};
    zlibReady = inflateInit2(&zlib, windowBits) == Z_OK;
    if (!zlibReady) failed = true;
    return zlibReady;
  }

  size_t Inflate(const char* in, size_t inSize, size_t& consumed, char* out, size_t outSize);
  size_t Step(const char* in, size_t inSize, size_t& used, char* out, size_t outSize);
  size_t Unbrotli(const char* in, size_t inSize, size_t& consumed, char* out, size_t outSize);
};

size_t ContentDecoder::Impl::Inflate(const char* in, size_t inSize, size_t& consumed, char* out,
                                     size_t outSize) {
  consumed = 0;
  if (!zlibReady) {
    if (coding == ContentCoding::kGzip) {
      // 15 + 16 asks zlib for the largest window with a gzip header and trailer expected around
      // the stream.
      if (!StartZlib(15 + 16)) return 0;
    } else {
      // "deflate" is meant to carry the zlib wrapper, but servers also send
      // the raw stream; the wrapper's first two bytes tell them apart.
      if (deflatePrefix.size() + inSize < 2) {
        deflatePrefix.append(in, inSize);
        consumed = inSize;
        return 0;
      }
      // At most one byte can be held here, so this takes one byte from in when a byte is held, or
      // two when none is.
      consumed = 2 - deflatePrefix.size();
      deflatePrefix.append(in, consumed);
      const auto cmf = static_cast<unsigned char>(deflatePrefix[0]);
      const auto flg = static_cast<unsigned char>(deflatePrefix[1]);
      // A zlib header has method 8 in the low nibble of CMF, and CMF*256+FLG is divisible by 31.
      // For 0x78 0x9C, 30876 = 31 × 996, so the stream is decoded as wrapped (15); anything else
      // is decoded as raw (-15).
      const bool wrapped = (cmf & 0x0f) == 8 && (cmf * 256 + flg) % 31 == 0;
      if (!StartZlib(wrapped ? 15 : -15)) return 0;
    }
  }
  size_t produced = 0;
  size_t used = 0;
  // Bytes held back while telling deflate's two forms apart go in first.
  if (!deflatePrefix.empty()) {
    produced = Step(deflatePrefix.data(), deflatePrefix.size(), used, out, outSize);
    deflatePrefix.erase(0, used);
    // Held bytes still waiting mean output is full, or the stream ended or failed. Fresh input is
    // then left unconsumed, so the caller offers it again.
    if (!deflatePrefix.empty() || failed || finished) return produced;
  }
  // in + consumed skips the bytes this call already moved into the prefix, and Step resets used
  // before counting.
  produced += Step(in + consumed, inSize - consumed, used, out + produced, outSize - produced);
  consumed += used;
  return produced;
}

size_t ContentDecoder::Impl::Step(const char* in, size_t inSize, size_t& used, char* out,
                                  size_t outSize) {
  used = 0;
  size_t produced = 0;
  // The loop stops once out is full, so a call never writes more than outSize bytes. Each pass
  // offers zlib at most kMaxZlibStep in each direction.
  while (!failed && !finished && produced < outSize) {
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in + used));
    zlib.avail_in = static_cast<uInt>(std::min(inSize - used, kMaxZlibStep));
    zlib.next_out = reinterpret_cast<Bytef*>(out + produced);
    zlib.avail_out = static_cast<uInt>(std::min(outSize - produced, kMaxZlibStep));
    const uInt offeredIn = zlib.avail_in;
    const uInt offeredOut = zlib.avail_out;
    const int rc = inflate(&zlib, Z_NO_FLUSH);
    used += offeredIn - zlib.avail_in;
    produced += offeredOut - zlib.avail_out;
    if (rc == Z_STREAM_END) {
      // A gzip body may hold several members one after the other.
      if (coding == ContentCoding::kGzip && used < inSize &&
          static_cast<unsigned char>(in[used]) == 0x1f) {
        inflateReset(&zlib);
        continue;
      }
      finished = true;
    } else if (rc == Z_BUF_ERROR) {
      break;  // no progress possible without more input
    } else if (rc != Z_OK) {
      failed = true;
    } else if (used == inSize && zlib.avail_out != 0) {
      break;  // every input byte used and room left: more input is needed
    }
  }
  return produced;
}

size_t ContentDecoder::Impl::Unbrotli(const char* in, size_t inSize, size_t& consumed, char* out,
                                      size_t outSize) {
  if (brotli == nullptr) {
    brotli = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (brotli == nullptr) {
      failed = true;
      return 0;
    }
  }
  size_t availableIn = inSize;
  const auto* nextIn = reinterpret_cast<const uint8_t*>(in);
  size_t availableOut = outSize;
  auto* nextOut = reinterpret_cast<uint8_t*>(out);
  const BrotliDecoderResult rc = BrotliDecoderDecompressStream(brotli, &availableIn, &nextIn,
                                                               &availableOut, &nextOut, nullptr);
  // If the result is neither error nor success, both flags stay clear and the next Decode resumes
  // the same stream.
  consumed = inSize - availableIn;
  if (rc == BROTLI_DECODER_RESULT_ERROR) failed = true;
  if (rc == BROTLI_DECODER_RESULT_SUCCESS) finished = true;
  return outSize - availableOut;
}

ContentDecoder::ContentDecoder(ContentCoding coding) : m_impl(std::make_unique<Impl>()) {
  m_impl->coding = coding;
  // Any other coding marks the decoder failed from the start, so every Decode returns 0 and
  // consumes nothing.
  if (coding != ContentCoding::kGzip && coding != ContentCoding::kDeflate &&
      coding != ContentCoding::kBrotli) {
    m_impl->failed = true;
  }
}

ContentDecoder::~ContentDecoder() {
  if (m_impl->zlibReady) inflateEnd(&m_impl->zlib);
  if (m_impl->brotli != nullptr) BrotliDecoderDestroyInstance(m_impl->brotli);
}

size_t ContentDecoder::Decode(const char* in, size_t inSize, size_t& consumed, char* out,
                              size_t outSize) {
  consumed = 0;
  Impl& d = *m_impl;
  // A call with no output room returns before any setup, so it never starts zlib or Brotli.
  if (d.failed || outSize == 0) return 0;
  if (d.finished) {
    // A gzip body may hold several members, and the next one may only
    // arrive with a later read: a member's first byte goes on decoding.
    if (d.coding != ContentCoding::kGzip || !d.zlibReady || inSize == 0 ||
        static_cast<unsigned char>(in[0]) != 0x1f) {
      return 0;
    }
    inflateReset(&d.zlib);
    d.finished = false;
  }
  if (d.coding == ContentCoding::kBrotli) return d.Unbrotli(in, inSize, consumed, out, outSize);
  return d.Inflate(in, inSize, consumed, out, outSize);
}

bool ContentDecoder::Finished() const { return m_impl->finished; }
bool ContentDecoder::Failed() const { return m_impl->failed; }

}  // namespace platform
