#include "tools/log_repair.h"

#include "base/mem_buffer.h"
#include "base/text_helpers.h"
#include "platform/fs.h"
#include "tools/file_replace.h"

namespace {

bool TargetExists(const std::string& target) {
  return platform::fs::IsRegularFile(target) || platform::fs::IsDirectory(target);
}

// Whether the line [pos, lineEnd) goes: its link names no existing file, or
// the same quoted link comes again further down. A line without a quoted
// href value stays.
bool LineIsDropped(const MemBuffer& buffer, int pos, int lineEnd, std::string_view logDir,
                   LogRepairCounts& counts) {
  const int href = buffer.FindText("href", pos, lineEnd, 4);
  const int open = href < 0 ? -1 : buffer.FindChar('"', href + 4, lineEnd);
  const int close = open < 0 ? -1 : buffer.FindChar('"', open + 1, lineEnd);
  if (close < 0) return false;
  const std::string link(buffer.data() + open + 1, static_cast<size_t>(close - open - 1));
  // The log writes a file name's "<", ">" and double quote as references.
  std::string path = ReplaceAllExact(link, "&quot;", "\"");
  path = ReplaceAllExact(path, "&lt;", "<");
  path = ReplaceAllExact(path, "&gt;", ">");
  const std::string target = path.starts_with("/") ? path : std::string(logDir) + path;
  if (!TargetExists(target)) {
    ++counts.missingRemoved;
    return true;
  }
  // Byte for byte: on this system "A.html" and "a.html" are two files.
  const std::string quoted = "\"" + link + "\"";
  if (buffer.FindBytes(quoted.data(), lineEnd, buffer.size(), static_cast<int>(quoted.size())) >=
      0) {
    ++counts.duplicatesRemoved;
    return true;
  }
  return false;
}

}  // namespace

bool RepairHistoryText(std::string& text, std::string_view logDir, LogRepairCounts& counts,
                       const ToolProgress& progress) {
  MemBuffer buffer(text);
  bool finished = true;
  int pos = 0;
  while (true) {
    const int crlf = buffer.FindText("\r\n", pos, buffer.size(), 2);
    if (crlf < 0) break;  // a last line without CR LF is not examined
    const int lineEnd = crlf + 2;
    if (LineIsDropped(buffer, pos, lineEnd, logDir, counts)) {
      // The next line moves into this place and is examined next.
      buffer.Delete(pos, lineEnd - pos);
    } else {
      pos = lineEnd;
    }
    if (!ContinueTool(progress, logDir)) {
      finished = false;
      break;
    }
  }
  text = buffer.str();
  return finished;
}

LogRepairResult RepairHistoryLog(std::string_view path, LogRepairCounts& counts,
                                 const ToolProgress& progress) {
  if (path.empty() || !platform::fs::Exists(path)) return LogRepairResult::kFileMissing;
  std::string text;
  if (!platform::fs::ReadWholeFile(path, text)) return LogRepairResult::kReadFailed;

  const std::string original = text;
  if (!RepairHistoryText(text, PathDirectory(path), counts, progress)) {
    return LogRepairResult::kCancelled;
  }
  if (text == original) return LogRepairResult::kRepaired;
  return ReplaceFileContents(path, text) ? LogRepairResult::kRepaired
                                         : LogRepairResult::kWriteFailed;
}
