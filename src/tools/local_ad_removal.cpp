/*
 * Applies each advertising-removal rule to saved pages by walking the directory tree once per
 * rule. RemoveLocalAds repeats CheckLocalAdRemoval's checks, then creates a fresh RuleWalk for
 * each rule. Walk recurses into subdirectories first, then rewrites matching files in directories
 * whose path holds the rule's fragment, and RewriteFile writes back only bytes that changed. The
 * counts are shared by all rules of one run.
 */
#include "tools/local_ad_removal.h"

#include "base/mem_buffer.h"
#include "base/text_helpers.h"
#include "platform/fs.h"
#include "tools/file_replace.h"
#include "tools/name_pattern.h"
#include "tools/tool_paths.h"
#include "tools/visited_dirs.h"
#include "web/ad_rules.h"

namespace {

class RuleWalk {
 public:
  RuleWalk(const std::string& rule, std::string_view pattern, LocalAdRemovalCounts& counts,
           const ToolProgress& progress)
      : m_rule{rule}, m_pattern(pattern), m_counts(counts), m_progress(progress) {
    std::string fields = rule;
    m_serverFragment = TakeField(fields);
  }

  // False when the caller asked to stop.
  bool Walk(const std::string& dir) {
    // A directory already entered is skipped but the walk goes on, so symbolic links that loop
    // back end here.
    if (!m_visited.Enter(dir)) return true;
    std::vector<platform::fs::DirEntry> entries;
    if (!platform::fs::ListDirectory(dir, entries)) return true;

    for (const platform::fs::DirEntry& entry : entries) {
      if (entry.isDirectory && !Walk(dir + entry.name + "/")) return false;
      if (!ContinueTool(m_progress, dir + entry.name)) return false;
    }
    // The directory path stands in for the server name of its pages.
    if (dir.find(m_serverFragment) == std::string::npos) return true;
    for (const platform::fs::DirEntry& entry : entries) {
      if (entry.isDirectory || !MatchNamePattern(m_pattern, entry.name)) continue;
      const std::string path = dir + entry.name;
      RewriteFile(path, dir);
      if (!ContinueTool(m_progress, path)) return false;
    }
    return true;
  }

 private:
  void RewriteFile(const std::string& path, const std::string& dir) {
    std::string bytes;
    // Only plain files: a FIFO would block the read, a device never end.
    if (!platform::fs::IsRegularFile(path) || !platform::fs::ReadWholeFile(path, bytes)) {
      // Unreadable or non-regular files are counted and left alone; nothing is written for them.
      ++m_counts.filesSkipped;
      return;
    }
    MemBuffer page(bytes);
    ApplyAdRules(page, dir, m_rule, TabEscape::Literal);
    if (page.view() == bytes) return;  // nothing to remove: the file keeps its time
    if (ReplaceFileContents(path, page.view())) {
      ++m_counts.filesChanged;
    } else {
      ++m_counts.writeFailures;
    }
  }

  // A one-element list holding the rule, the form in which ApplyAdRules takes it.
  const std::vector<std::string> m_rule;  // the one rule of this walk
  std::string m_serverFragment;
  std::string_view m_pattern;
  LocalAdRemovalCounts& m_counts;
  const ToolProgress& m_progress;
  VisitedDirectories m_visited;
};

}  // namespace

LocalAdRemovalResult CheckLocalAdRemoval(std::string_view directory, std::string_view pattern) {
  // The trailing slash lets each path be built as dir plus entry name.
  const std::string dir = WithTrailingSlash(AbsoluteLocalPath(directory));
  std::vector<platform::fs::DirEntry> probe;
  if (directory.empty() || !platform::fs::IsDirectory(dir) ||
      !platform::fs::ListDirectory(dir, probe)) {
    return LocalAdRemovalResult::kDirectoryMissing;
  }
  if (pattern.empty()) return LocalAdRemovalResult::kPatternEmpty;
  return LocalAdRemovalResult::kDone;
}

LocalAdRemovalResult RemoveLocalAds(std::string_view directory, std::string_view pattern,
                                    const std::vector<std::string>& rules,
                                    LocalAdRemovalCounts& counts, const ToolProgress& progress) {
  const LocalAdRemovalResult check = CheckLocalAdRemoval(directory, pattern);
  if (check != LocalAdRemovalResult::kDone) return check;
  const std::string dir = WithTrailingSlash(AbsoluteLocalPath(directory));
  for (const std::string& rule : rules) {
    // Each rule gets a new walk, so its visited set starts empty and the whole tree is walked
    // again.
    RuleWalk walk(rule, pattern, counts, progress);
    if (!walk.Walk(dir)) return LocalAdRemovalResult::kCancelled;
  }
  return LocalAdRemovalResult::kDone;
}
