#include "web/flash_scan.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "web/sjis_text.h"

namespace {

constexpr size_t npos = std::string_view::npos;

// Byte sequences that precede a string in the actions of a Flash movie
// (get-URL and push actions and the like). "url" marks the movie's base URL.
constexpr std::string_view kSignatures[] = {
    std::string_view("url", 3),          std::string_view("\x08\x00\x83", 3),
    std::string_view("\x04\x00\x83", 3), std::string_view("\x00\x07\x83", 3),
    std::string_view("\x0F\x00\x83", 3), std::string_view("\x00\x00\x96", 3),
    std::string_view("\x04\x00\x96", 3), std::string_view("\x1D\x96", 2),
    std::string_view("\x00\x07\x96", 3), std::string_view("\x00\x4E\x96", 3),
    std::string_view("\x00\x06", 2),
};

bool IsTextByte(unsigned char c) { return c < 0x80 && c != 0x1B; }

bool IsUrlByte(unsigned char c) {
  return c >= 32 && c < 0x80 && c != '"' && c != '*' && c != '<' && c != '>' && c != '\\' &&
         c != '|';
}

bool IsLinkString(std::string_view s) {
  if (s.size() < 4 || s.size() > 100) return false;
  if (s.find('/') == npos && s.find('.') == npos) return false;
  if (s[0] == '_') return false;
  for (char c : s) {
    if (!IsTextByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The string after a signature that ends at `from`: past the next zero byte
// and the run of zero bytes after it, up to the following zero byte (or the
// end). False when no zero byte follows.
bool TakeString(std::string_view bytes, size_t from, std::string_view& string, size_t& end) {
  size_t p = bytes.find('\0', from);
  if (p == npos) return false;
  while (p < bytes.size() && bytes[p] == '\0') ++p;
  end = bytes.find('\0', p);
  if (end == npos) end = bytes.size();
  string = bytes.substr(p, end - p);
  return true;
}

bool IsDottedLink(std::string_view run) {
  if (run.size() < 4) return false;
  for (char c : run) {
    if (!IsTextByte(static_cast<unsigned char>(c))) return false;
  }
  if (run.find("..") != npos || run.find('@') != npos) return false;
  if (run.find("://") == npos) {
    // A file name: its first "." starts an extension of 2 to 4 characters.
    const size_t dot = run.find('.');
    if (dot == npos || dot < 2) return false;
    const size_t extension = run.size() - dot - 1;
    if (extension < 2 || extension > 4) return false;
  }
  return run[0] != '_';
}

}  // namespace

void ScanFlashStrings(std::string_view bytes, LinkSink& sink) {
  const std::string referrerDirectory = UrlDirectory(sink.Context().PageReferrer());
  std::string baseUrl;
  for (size_t i = 0; i < std::size(kSignatures); ++i) {
    const bool baseSignature = i == 0;
    size_t pos = 0;
    while (!sink.Stopped()) {
      const size_t match = bytes.find(kSignatures[i], pos);
      if (match == npos) break;
      std::string_view found;
      size_t end = 0;
      if (!TakeString(bytes, match + kSignatures[i].size(), found, end)) break;
      pos = end;
      if (!IsLinkString(found)) continue;

      std::string link(found);
      if (link.find("://") == npos) {
        link.insert(0, baseUrl.empty() ? referrerDirectory : baseUrl);
      } else if (baseSignature) {
        web::TrimWhite(link);
        if (link.empty() || link.back() != '/') link += '/';
        baseUrl = std::move(link);
        break;
      }
      sink.Report(std::move(link), LINK_HREF, KIND_OTHER, true);
    }
  }
  ScanDottedStrings(bytes, sink);
}

void ScanDottedStrings(std::string_view bytes, LinkSink& sink) {
  const std::string referrerDirectory = UrlDirectory(sink.Context().PageReferrer());
  const size_t size = bytes.size();
  size_t i = 0;
  while (i < size && !sink.Stopped()) {
    const void* hit = std::memchr(bytes.data() + i, '.', size - i);
    if (hit == nullptr) break;
    const size_t dot = static_cast<size_t>(static_cast<const char*>(hit) - bytes.data());
    size_t start = dot;
    while (start > 0 && IsUrlByte(static_cast<unsigned char>(bytes[start - 1]))) --start;
    size_t end = dot + 1;
    while (end < size && IsUrlByte(static_cast<unsigned char>(bytes[end]))) ++end;
    // Every "." of this run gives the same run: it is one link.
    i = end;
    const bool boundedLeft = start > 0 && static_cast<unsigned char>(bytes[start - 1]) <= 20;
    const bool boundedRight = end < size && static_cast<unsigned char>(bytes[end]) <= 20;
    if (!boundedLeft || !boundedRight) continue;
    const std::string_view run = bytes.substr(start, end - start);
    if (!IsDottedLink(run)) continue;
    std::string link(run);
    if (link.find("://") == npos) link.insert(0, referrerDirectory);
    sink.Report(std::move(link), LINK_OTHER);
  }
}

size_t ScanCompressedFlash(std::string_view file, LinkSink& sink, size_t maxInflated) {
  constexpr size_t kHeader = 8;  // "CWS", version, uncompressed length
  if (file.size() <= kHeader || file.size() - kHeader > UINT32_MAX) return 0;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return 0;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + kHeader));
  stream.avail_in = static_cast<uInt>(file.size() - kHeader);

  // The whole stream is given at once, so each step runs until the window is
  // full, the stream ends or the input runs out.
  std::vector<char> window(kFlashWindowBytes);
  size_t total = 0;
  while (total < maxInflated && !sink.Stopped()) {
    const size_t room = std::min(window.size(), maxInflated - total);
    stream.next_out = reinterpret_cast<Bytef*>(window.data());
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    const size_t produced = room - stream.avail_out;
    total += produced;
    if (produced > 0) ScanFlashStrings(std::string_view(window.data(), produced), sink);
    if (result != Z_OK || produced == 0) break;
  }
  inflateEnd(&stream);
  return total;
}
