/*
 * Implements the editor's line commands as text-to-text transforms. Each one splits with
 * SplitLines, keeps, reorders or rewrites the lines, and ends every kept line with "\r\n", so
 * empty input gives an empty string.
 */
#include "ui/url_text_commands.h"

#include "base/text_helpers.h"
#include "web/local_path.h"

namespace {

// Code page 932 lead bytes. The caller steps over the byte that follows one.
bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

// "\" to "/" without touching the second byte of a double-byte character
// (0x5C is a valid second byte, as in "ソ").
std::string BackslashesToSlashes(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (IsCp932LeadByte(c)) {
      // Steps over the second byte, so a 0x5C there is kept. A lead byte at the very end simply
      // ends the loop.
      ++i;
    } else if (c == '\\') {
      out[i] = '/';
    }
  }
  return out;
}

}  // namespace

std::string JoinLinesCrlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string DeleteBlankLines(std::string_view text) { return JoinLinesCrlf(SplitLines(text)); }

std::string DeleteRepeatedLines(std::string_view text) {
  std::vector<std::string> lines = SplitLines(text);
  std::vector<std::string> kept;
  for (std::string& line : lines) {
    bool seen = false;
    for (const std::string& earlier : kept) {
      // Quadratic in the number of lines: each line is compared with every line kept so far.
      if (earlier == line) {
        seen = true;
        break;
      }
    }
    if (!seen) kept.push_back(std::move(line));
  }
  return JoinLinesCrlf(kept);
}

std::string SortLines(std::string_view text) {
  std::vector<std::string> sorted;
  for (std::string& line : SplitLines(text)) {
    line += "\r\n";
    // A negative result skips the line. This is how, of lines that compare equal, only the first
    // stays.
    const int at = FindInSortedList(sorted, line);
    if (at < 0) continue;
    sorted.insert(sorted.begin() + at, std::move(line));
  }
  std::string out;
  for (const std::string& line : sorted) out += line;
  return out;
}

std::string ConvertPathsToUrls(std::string_view text) {
  std::vector<std::string> urls;
  // Slashes are converted on the whole text before it is split into lines.
  for (const std::string& line : SplitLines(BackslashesToSlashes(text))) {
    if (line.find('.') == std::string::npos) continue;
    // The search starts at index 1, so a quote as the first character does not drop the line.
    if (line.find('"', 1) != std::string::npos) continue;
    urls.push_back(LocalPathToUrl(line));
  }
  return JoinLinesCrlf(urls);
}
