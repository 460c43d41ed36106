// Undoes an HTTP Content-Encoding (gzip, deflate, br) as the body is read.
//
// Pull style and bounded: each call produces at most the output room it is
// given and consumes only the input it needs for that, so a small body that
// inflates to gigabytes (a decompression bomb) never holds more than one
// buffer in memory; the reader's own size cap decides when to stop.
//
// Threads: one decoder per body, used by one thread. Failure: Failed() is
// set for good once the input is not valid for its coding.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class ContentCoding { kIdentity, kGzip, kDeflate, kBrotli, kUnsupported };

// The coding of a Content-Encoding value: empty and "identity" are
// kIdentity; "gzip" and "x-gzip", "deflate", "br" their decoders (ASCII
// case ignored, blanks trimmed, "identity" entries of a list skipped); more
// than one real coding, or any other name, is kUnsupported.
ContentCoding ParseContentCoding(std::string_view contentEncoding);

// The Accept-Encoding value for the codings a ContentDecoder undoes.
std::string_view SupportedContentCodings();

class ContentDecoder {
 public:
  // `coding` must be kGzip, kDeflate or kBrotli.
  explicit ContentDecoder(ContentCoding coding);
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder&) = delete;
  ContentDecoder& operator=(const ContentDecoder&) = delete;

  // Decodes from `in` (inSize bytes, may be 0 to flush pending output) into
  // `out` (room for outSize bytes). Returns the bytes written; `consumed`
  // receives the input bytes used. A call that can neither consume nor
  // produce needs more input.
  size_t Decode(const char* in, size_t inSize, size_t& consumed, char* out, size_t outSize);

  // The encoded stream ended cleanly with the input given so far. Only a
  // gzip body goes on: input that starts another member decodes it.
  bool Finished() const;
  // The input is not valid for its coding.
  bool Failed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
