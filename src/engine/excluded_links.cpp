#include "engine/excluded_links.h"

#include <algorithm>

namespace {

constexpr size_t kExcludedTextLimit = 30000;

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool AddExcluded(CrawlJob& job, CrawlView& view, const std::string& link) {
  std::string line = link;
  const auto first = std::find_if_not(line.begin(), line.end(), IsWhite);
  line.erase(line.begin(), first);
  while (!line.empty() && IsWhite(line.back())) line.pop_back();
  std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
  if (line.empty()) return false;

  bool clearFirst = false;
  if (job.excludedText.size() > kExcludedTextLimit) {
    job.excludedText.clear();
    clearFirst = true;
  }
  // Whole lines only: a link that is the tail of a listed one (a URL
  // carried in another's query, "?u=http://...") is a link of its own.
  const std::string withEnd = line + "\r\n";
  const std::string& text = job.excludedText;
  if (text.starts_with(withEnd) || text.find("\r\n" + withEnd) != std::string::npos) return false;
  job.excludedText += withEnd;
  view.AddExcludedLine(line, clearFirst);
  return true;
}
