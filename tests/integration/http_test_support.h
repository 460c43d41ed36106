// Small helpers shared by the HTTP client tests.
#pragma once

#include <string>

#include "platform/http_client.h"

namespace itest {

// The header block a crawl sends: every line present, the Referer empty.
inline constexpr char kCrawlHeaders[] =
    "Accept: text/html, */*\r\n"
    "Accept-Language: ja,en\r\n"
    "User-Agent: Daveriv-Test/1.0\r\n"
    "Referer: \r\n";

// Reads the body as the fetcher does, in 2048-byte chunks. `largestChunk`
// receives the largest count one read returned.
inline std::string ReadBody(platform::HttpRequest& request, int* largestChunk = nullptr) {
  std::string body;
  char buffer[2048];
  int largest = 0;
  while (int n = request.ReadChunk(buffer, sizeof buffer)) {
    body.append(buffer, static_cast<size_t>(n));
    if (n > largest) largest = n;
  }
  if (largestChunk != nullptr) *largestChunk = largest;
  return body;
}

}  // namespace itest
