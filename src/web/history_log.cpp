#include "web/history_log.h"

#include <cstdio>

#include "base/text_helpers.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "web/page_title.h"
#include "web/url_model.h"

// <title>HTMLへの参照</title>
const char kHistoryHeader[] =
    "<html>\r\n<head>\r\n"
    "<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
    "<title>HTML\x82\xd6\x82\xcc\x8e\x51\x8f\xc6</title>\r\n</head>\r\n<body>\r\n";
const char kHistoryFooter[] = "</body>\r\n</html>\r\n";

namespace {

constexpr int64_t kFooterLength = sizeof kHistoryFooter - 1;
constexpr int64_t kWholeFileTitleLimit = 5000;

std::string WithTrailingSlash(std::string_view dir) {
  std::string out(dir);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

// The title for a line whose caller passed none: read from the saved page.
std::string TitleFromFile(std::string_view filePath, std::string_view pageUrl) {
  const int64_t size = platform::fs::FileSize(filePath);
  std::string bytes;
  std::string title;
  if (size >= 0) {
    const int64_t want = size <= kWholeFileTitleLimit ? 0 : size / 3;
    if (platform::fs::ReadWholeFile(filePath, bytes, want)) title = ExtractTitle(bytes, pageUrl);
  }
  if (title.empty()) title = FallbackTitle(pageUrl);
  return title;
}

// Text from a page, a server or a file name placed into the log's HTML:
// "<" and ">" can no longer open a tag, nor a double quote end the href.
// "&" stays as it is in titles (the page's own character references keep
// showing as they do there) and becomes "&amp;" in URLs. These bytes are
// never part of a double-byte character, so the bytes are replaced as such.
std::string EscapeMarkup(std::string_view text, bool ampersand) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += ampersand ? "&amp;" : "&";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string FormatTime(std::string_view filePath) {
  int64_t seconds = 0;
  platform::fs::GetModifiedTime(filePath, seconds);
  const platform::CalendarTime t = platform::UnixToLocal(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

// The href: relative below the log's directory, else the absolute path with
// its leading "/" kept, so the link still resolves from the log.
std::string LinkTarget(std::string_view filePath, std::string_view logDir) {
  const std::string file = CollapseSlashes(filePath);
  const std::string dir = CollapseSlashes(WithTrailingSlash(logDir));
  if (logDir.empty() || file.compare(0, dir.size(), dir) != 0) return file;
  std::string relative = file.substr(dir.size());
  if (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return relative;
}

bool SamePath(std::string_view a, std::string_view b) {
  return CollapseSlashes(a) == CollapseSlashes(b);
}

}  // namespace

std::string LogPath(LogKind kind, Settings& settings, std::string_view saveDir) {
  const bool inProgramDir = kind == LogKind::HistoryProgramDir || kind == LogKind::ErrorProgramDir;
  const bool history = kind == LogKind::HistoryProgramDir || kind == LogKind::HistorySaveDir;
  const std::string_view dir = inProgramDir ? std::string_view(settings.programDir) : saveDir;
  if (dir.empty()) return {};
  std::string path = WithTrailingSlash(dir);
  // A name that is not a plain file name (set by hand or by an old file)
  // would put the log outside its directory: the default name is used.
  const std::string& name = history ? settings.s_LogName : settings.s_ErrorLogName;
  if (IsPlainFileName(name)) {
    path += name;
  } else {
    path += history ? Settings().s_LogName : Settings().s_ErrorLogName;
  }
  if (history) settings.s_last_htmllog = path;
  return path;
}

std::string FormatHistoryLine(std::string_view filePath, std::string_view logDir,
                              std::string_view pageUrl, std::string_view title) {
  static constexpr std::string_view kTemplate = "$tm : <a href=\"$fl\">$ti</a> : $wb<br>\r\n";
  const std::string time = FormatTime(filePath);
  const std::string link = EscapeMarkup(LinkTarget(filePath, logDir), false);
  const std::string shownTitle =
      EscapeMarkup(title.empty() ? TitleFromFile(filePath, pageUrl) : std::string(title), false);
  std::string url = EscapeMarkup(pageUrl, true);
  if (IsPageName(filePath)) url = "<font color=red>" + url + "</font>";

  std::string line;
  for (size_t i = 0; i < kTemplate.size();) {
    const std::string_view rest = kTemplate.substr(i);
    if (rest.starts_with("$tm")) {
      line += time;
    } else if (rest.starts_with("$fl")) {
      line += link;
    } else if (rest.starts_with("$ti")) {
      line += shownTitle;
    } else if (rest.starts_with("$wb")) {
      line += url;
    } else {
      line += kTemplate[i++];
      continue;
    }
    i += 3;
  }
  return line;
}

bool AppendHistoryLine(std::string_view logPath, std::string_view pageUrl,
                       std::string_view filePath, std::string_view title) {
  if (logPath.empty()) return false;
  std::string output;
  if (!platform::fs::Exists(logPath)) output = kHistoryHeader;
  output += FormatHistoryLine(filePath, PathDirectory(logPath), pageUrl, title);
  output += kHistoryFooter;

  platform::fs::File file;
  if (!file.Open(logPath, platform::fs::File::Mode::OpenOrCreate)) return false;
  const int64_t size = file.Size();
  if (size < 0) return false;
  const int64_t cut = size >= kFooterLength ? size - kFooterLength : 0;
  return file.Seek(cut) && file.Truncate(cut) &&
         file.Write(output.data(), static_cast<int64_t>(output.size()));
}

void WriteHistoryLogs(Settings& settings, std::string_view saveDir, std::string_view pageUrl,
                      std::string_view filePath, std::string_view title) {
  std::string written;
  if (settings.b_log_exe_dir) {
    written = LogPath(LogKind::HistoryProgramDir, settings, saveDir);
    AppendHistoryLine(written, pageUrl, filePath, title);
  }
  if (settings.b_log_save_dir) {
    const std::string path = LogPath(LogKind::HistorySaveDir, settings, saveDir);
    if (written.empty() || !SamePath(path, written)) {
      AppendHistoryLine(path, pageUrl, filePath, title);
    }
  }
}
