// Compressed forms of a body, as servers send them, for the tests of
// decoded transfers.
#pragma once

#include <brotli/encode.h>
#include <zlib.h>

#include <string>

namespace itest {

// `text` deflated with the gzip wrapper (windowBits 31), the zlib wrapper
// (15) or none (-15).
inline std::string Deflated(const std::string& text, int windowBits) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::string();
  }
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline std::string Gzipped(const std::string& text) { return Deflated(text, 31); }

inline std::string Brotli(const std::string& text) {
  size_t size = BrotliEncoderMaxCompressedSize(text.size());
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             text.size(), reinterpret_cast<const uint8_t*>(text.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    return std::string();
  }
  out.resize(size);
  return out;
}

}  // namespace itest

namespace itest {

// `size` zero bytes gzipped, made in steps so the zeros never sit in
// memory at once: a small body that inflates to far more than any cap.
inline std::string GzipBomb(size_t size) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::string();
  }
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  size_t left = size;
  int flush = Z_NO_FLUSH;
  do {
    if (stream.avail_in == 0 && flush == Z_NO_FLUSH) {
      const size_t step = left < zeros.size() ? left : zeros.size();
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
      stream.avail_in = static_cast<uInt>(step);
      left -= step;
      if (left == 0) flush = Z_FINISH;
    }
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    const int rc = deflate(&stream, flush);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (rc == Z_STREAM_END) break;
  } while (true);
  deflateEnd(&stream);
  return out;
}

}  // namespace itest
