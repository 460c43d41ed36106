/*
 * Walks a directory tree for files whose names match index patterns, turns them into a sorted,
 * duplicate-free list of history-log lines, and writes those lines between the history header and
 * footer into a new Log*.html in the top directory. BuildReferenceHtml checks the directory and
 * hands the walk to CollectReferenceLines, which runs one ReferenceSearch. Its Search recurses
 * depth-first and inserts each line at its sorted place in the caller's vector. The search's
 * VisitedDirectories set is shared by every recursion level, and the progress callback is asked
 * between files and before each subdirectory; a false answer unwinds the whole recursion.
 */
#include "tools/reference_html.h"

#include "base/file_helpers.h"
#include "base/text_helpers.h"
#include "platform/fs.h"
#include "tools/name_pattern.h"
#include "tools/tool_paths.h"
#include "tools/visited_dirs.h"
#include "web/history_log.h"

namespace {

// Holds references to the caller's arguments, so it must not outlive the CollectReferenceLines
// call that builds it.
class ReferenceSearch {
 public:
  ReferenceSearch(const std::string& topDir, const std::vector<std::string>& patterns, bool prune,
                  std::vector<std::string>& lines, const ToolProgress& progress)
      : m_topDir(topDir),
        m_patterns(patterns),
        m_prune(prune),
        m_lines(lines),
        m_progress(progress) {}

  // False when the caller asked to stop.
  bool Search(const std::string& dir) {
    // Entering comes first, so a directory reached again through a link, or one whose identity
    // cannot be read, adds nothing and is not an error.
    if (!m_visited.Enter(dir)) return true;
    std::vector<platform::fs::DirEntry> entries;
    if (!platform::fs::ListDirectory(dir, entries)) return true;  // unreadable: nothing below

    // Patterns lead the outer loop, so with prune the earliest pattern that matches any entry
    // decides the page: with patterns "index.*htm*" then "*.*", index.html wins over a.txt even
    // when a.txt is listed first.
    for (const std::string& pattern : m_patterns) {
      for (const platform::fs::DirEntry& entry : entries) {
        if (entry.isDirectory || !MatchNamePattern(pattern, entry.name)) continue;
        // `dir` always ends in "/" (topDir is slash-ended and each sub gets one), so the name is
        // appended directly.
        const std::string path = dir + entry.name;
        // Only plain files: reading a FIFO for its title would block.
        if (!platform::fs::IsRegularFile(path)) continue;
        Insert(FormatHistoryLine(path, m_topDir, path, ""));
        // The first file found is this directory's entry page; nothing
        // below it is wanted.
        if (m_prune) return true;
        if (!ContinueTool(m_progress, path)) return false;
      }
    }
    for (const platform::fs::DirEntry& entry : entries) {
      if (!entry.isDirectory) continue;
      const std::string sub = dir + entry.name + "/";
      // Asked before descending, so a stop request takes effect even in a tree with no matching
      // files.
      if (!ContinueTool(m_progress, sub)) return false;
      if (!Search(sub)) return false;
    }
    return true;
  }

 private:
  // Keeps m_lines sorted and free of duplicates; a file that matches several patterns yields the
  // same line each time and is listed once.
  void Insert(std::string line) {
    const int at = FindInSortedList(m_lines, line);
    if (at < 0) return;  // the same line is listed already
    if (static_cast<size_t>(at) >= m_lines.size()) {
      m_lines.push_back(std::move(line));
    } else {
      m_lines.insert(m_lines.begin() + at, std::move(line));
    }
  }

  const std::string& m_topDir;
  const std::vector<std::string>& m_patterns;
  const bool m_prune;
  std::vector<std::string>& m_lines;
  const ToolProgress& m_progress;
  VisitedDirectories m_visited;
};

}  // namespace

const std::vector<std::string>& DefaultIndexPatterns() {
  static const std::vector<std::string> patterns = {
      "index.*htm*", "*frame*htm*", "*top*htm*",  "*main*htm*",
      "*title*htm*", "*home*htm*",  "menu.*htm*", "*index*htm*",
  };
  return patterns;
}

std::string AppendDefaultIndexPatterns(std::string_view text, std::string_view eol) {
  std::string out(text);
  const std::vector<std::string> present = SplitLines(text);
  for (const std::string& pattern : DefaultIndexPatterns()) {
    if (ListContains(pattern, present)) continue;
    // Example: text "a.htm" with eol "\r\n" becomes "a.htm\r\nindex.*htm*\r\n..." because its last
    // line had no end; text ending in "\n" gets the patterns directly.
    if (!out.empty() && out.back() != '\n') out += eol;
    out += pattern;
    out += eol;
  }
  return out;
}

bool CollectReferenceLines(const std::string& topDir, const std::vector<std::string>& patterns,
                           bool prune, std::vector<std::string>& lines,
                           const ToolProgress& progress) {
  ReferenceSearch search(topDir, patterns, prune, lines, progress);
  return search.Search(topDir);
}

ReferenceHtmlResult BuildReferenceHtml(std::string_view directory,
                                       const std::vector<std::string>& patterns, bool prune,
                                       std::string& outputPath, const ToolProgress& progress) {
  outputPath.clear();
  // Made absolute and slash-ended so every path built in the walk is simply dir + name.
  const std::string topDir = WithTrailingSlash(AbsoluteLocalPath(directory));
  std::vector<platform::fs::DirEntry> probe;
  // The empty check uses the caller's text: AbsoluteLocalPath returns an empty path unchanged, and
  // WithTrailingSlash would then turn it into "/", the root.
  if (directory.empty() || !platform::fs::IsDirectory(topDir) ||
      !platform::fs::ListDirectory(topDir, probe)) {
    return ReferenceHtmlResult::kDirectoryMissing;
  }

  std::vector<std::string> lines;
  if (!CollectReferenceLines(topDir, patterns, prune, lines, progress)) {
    return ReferenceHtmlResult::kCancelled;
  }

  std::string page = kHistoryHeader;
  for (const std::string& line : lines) page += line;
  page += kHistoryFooter;
  outputPath = UniqueName(topDir + "Log", ".html");
  // CreateNew, not truncate: a file that appeared since the name was chosen
  // is never overwritten.
  platform::fs::File file;
  if (!file.Open(outputPath, platform::fs::File::Mode::CreateNew)) {
    return ReferenceHtmlResult::kWriteFailed;
  }
  if (!file.Write(page.data(), static_cast<int64_t>(page.size()))) {
    file.Close();
    platform::fs::RemoveFile(outputPath);  // no half-written index is left behind
    return ReferenceHtmlResult::kWriteFailed;
  }
  return ReferenceHtmlResult::kWritten;
}
