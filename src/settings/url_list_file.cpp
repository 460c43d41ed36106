/*
 * Writes and reads the tagged list-file text. FormatUrlList emits each tagged value, then one
 * comma-separated line per entry with commas in url and referrer escaped. ParseUrlList takes each
 * value with TextBetween, splits the entry block at LF, cleans each line and keeps what ParseEntry
 * accepts. LoadUrlListFile checks the size, loads the text and parses into a local copy, so the
 * caller's contents change only on success.
 */
#include "settings/url_list_file.h"

#include <string_view>

#include "base/settings_text.h"
#include "base/text_helpers.h"
#include "platform/fs.h"

namespace {

constexpr std::string_view kEscapedComma = "%2c";

struct Tag {
  std::string_view open;
  std::string_view close;
};
constexpr Tag kTabUrl{"<TAB_URL>", "</TAB_URL>"};
constexpr Tag kSaveDir{"<TMP_SAVE_DIR>", "</TMP_SAVE_DIR>"};
constexpr Tag kServer{"<ST_SERVER>", "</ST_SERVER>"};
constexpr Tag kWebDir{"<ST_WEBDIR>", "</ST_WEBDIR>"};
constexpr Tag kDirDepth{"<ST_DIRDIP>", "</ST_DIRDIP>"};
constexpr Tag kUrlList{"<URL_LIST>", "</URL_LIST>"};

std::string Tagged(const Tag& tag, std::string_view value) {
  std::string line(tag.open);
  line += value;
  line += tag.close;
  return line;
}

// Parses one trimmed entry line; false for a line that is to be skipped.
bool ParseEntry(std::string_view line, ListEntry& entry) {
  // A line needs a url, three commas and a kind: "u,,1,2" gives first 1, second 2 and third 4, so
  // url "u", an empty referrer, kind 1 and flags 2.
  if (line.size() <= 4) return false;
  const size_t first = line.find(',');
  if (first == std::string_view::npos || first == 0) return false;
  const size_t second = line.find(',', first + 1);
  if (second == std::string_view::npos) return false;
  const size_t third = line.find(',', second + 1);
  if (third == std::string_view::npos || third == second + 1) return false;

  // Escapes are undone only after the split, so an escaped comma never ends a field.
  entry.url = ReplaceAllExact(line.substr(0, first), kEscapedComma, ",");
  entry.referrer = ReplaceAllExact(line.substr(first + 1, second - first - 1), kEscapedComma, ",");
  entry.kind = StringToInt(line.substr(second + 1, third - second - 1));
  entry.flags = StringToInt(line.substr(third + 1));
  return true;
}

// A line of the entry block as it is compared: spaces trimmed from both
// ends, every CR and LF removed.
std::string CleanLine(std::string_view piece) {
  size_t begin = 0;
  size_t end = piece.size();
  while (begin < end && piece[begin] == ' ') ++begin;
  while (end > begin && piece[end - 1] == ' ') --end;
  std::string line;
  line.reserve(end - begin);
  for (char c : piece.substr(begin, end - begin)) {
    if (c != '\r' && c != '\n') line += c;
  }
  return line;
}

}  // namespace

std::string FormatUrlList(const UrlListContents& contents) {
  SettingsText text;
  text.AppendLine(Tagged(kTabUrl, contents.tabUrl));
  text.AppendLine(Tagged(kSaveDir, contents.saveDir));
  text.AppendLine(Tagged(kServer, contents.baseUrl));
  text.AppendLine(Tagged(kWebDir, contents.startDir));
  text.AppendLine(Tagged(kDirDepth, std::to_string(contents.startDirSlashes)));
  text.AppendLine(kUrlList.open);
  for (const ListEntry& entry : contents.entries) {
    // Commas are escaped so that the reader's split on commas falls between these four fields.
    text.AppendLine(ReplaceAllExact(entry.url, ",", kEscapedComma) + "," +
                    ReplaceAllExact(entry.referrer, ",", kEscapedComma) + "," +
                    std::to_string(entry.kind) + "," + std::to_string(entry.flags));
  }
  text.AppendLine(kUrlList.close);
  return text.text();
}

bool ParseUrlList(const std::string& text, UrlListContents& out,
                  const std::function<bool()>& stopped) {
  out.tabUrl = TextBetween(text, kTabUrl.open, kTabUrl.close);
  out.saveDir = TextBetween(text, kSaveDir.open, kSaveDir.close);
  out.baseUrl = TextBetween(text, kServer.open, kServer.close);
  out.startDir = TextBetween(text, kWebDir.open, kWebDir.close);
  out.startDirSlashes = StringToInt(TextBetween(text, kDirDepth.open, kDirDepth.close));

  out.entries.clear();
  const std::string block = TextBetween(text, kUrlList.open, kUrlList.close);
  std::string_view rest = block;
  constexpr unsigned kLinesBetweenStopChecks = 4096;
  unsigned lines = 0;
  while (!rest.empty()) {
    // The counter moves only when `stopped` is given, and only every 4096th line calls it, which
    // keeps the call off the per-line path.
    if (stopped && ++lines % kLinesBetweenStopChecks == 0 && stopped()) break;
    const size_t lf = rest.find('\n');
    const std::string_view piece =
        rest.substr(0, lf == std::string_view::npos ? rest.size() : lf + 1);
    rest.remove_prefix(piece.size());
    ListEntry entry;
    if (ParseEntry(CleanLine(piece), entry)) out.entries.push_back(std::move(entry));
  }

  // The result only says whether any opening tag appears, found with letters folded; the values
  // above are filled either way.
  for (const Tag* tag : {&kTabUrl, &kSaveDir, &kServer, &kWebDir, &kDirDepth, &kUrlList}) {
    if (FindFolded(text, tag->open) != std::string::npos) return true;
  }
  return false;
}

bool SaveUrlListFile(const std::string& path, const UrlListContents& contents) {
  return SettingsText(FormatUrlList(contents)).Save(path);
}

bool LoadUrlListFile(const std::string& path, UrlListContents& contents,
                     const std::function<bool()>& stopped, UrlListProblem* problem) {
  auto fail = [problem](UrlListProblem why) {
    if (problem) *problem = why;
    return false;
  };
  // The size is checked before anything is read, so an oversized file is refused without loading
  // it; a negative size counts as unreadable.
  const int64_t size = platform::fs::FileSize(path);
  if (size < 0) return fail(UrlListProblem::kUnreadable);
  if (size > kMaxUrlListFileBytes) return fail(UrlListProblem::kTooLarge);
  SettingsText text;
  if (!text.Load(path)) return fail(UrlListProblem::kUnreadable);
  if (stopped && stopped()) return fail(UrlListProblem::kStopped);
  UrlListContents parsed;
  // The parse result is not checked, so a text with none of the tags loads as empty values.
  ParseUrlList(text.text(), parsed, stopped);
  // A stop during the parse may leave the entries partial; they are dropped here, and `contents`
  // stays as it was.
  if (stopped && stopped()) return fail(UrlListProblem::kStopped);
  contents = std::move(parsed);
  if (problem) *problem = UrlListProblem::kNone;
  return true;
}
