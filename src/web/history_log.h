// The history log: an HTML page with one line per crawled site (when its
// start page was saved, a link to the local copy, the title and the URL),
// and the paths of both logs.
//
// Files are code page 932 text with CR LF line ends, so a log is shared with
// Daveriv on Windows. Paths are internal strings with "/" separators.
//
// Threads: called by the crawl worker (and the tools on the UI thread); the
// functions keep no state, but two threads must not append to one file at
// the same time. Failure: a log file that cannot be opened or written is
// skipped silently; logging never stops a crawl.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

// The first bytes of a new history log, and the footer it always ends with.
extern const char kHistoryHeader[];
extern const char kHistoryFooter[];  // "</body>\r\n</html>\r\n", 18 bytes

enum class LogKind {
  HistoryProgramDir,  // s_LogName in the program's directory
  HistorySaveDir,     // s_LogName in the crawl's save directory
  ErrorProgramDir,    // s_ErrorLogName in the program's directory
  ErrorSaveDir,       // s_ErrorLogName in the crawl's save directory
};

// The directory (settings.programDir or `saveDir`), a "/" unless it already
// ends in one, and the log's file name. A history path is also stored in
// settings.s_last_htmllog. An empty directory gives an empty path (no log
// is written at the root of the file system by accident); the history
// setting is then left as it was.
std::string LogPath(LogKind kind, Settings& settings, std::string_view saveDir);

// One history line: "$tm : <a href=\"$fl\">$ti</a> : $wb<br>\r\n" filled in.
// $tm is the saved file's modification time in local time, "%d/%02d/%02d
// %02d:%02d". $fl is the file's path relative to `logDir` when it lies below
// it, else the absolute path as it is. $ti is `title`, or when that is empty
// the title read from the file (the whole file up to 5000 bytes, else its
// first third) with the URL's fallback title. $wb is `pageUrl`, wrapped in
// "<font color=red>...</font>" when the file's name is a page name.
// Placeholders are filled from the template only: a title or URL that
// happens to contain "$wb" is copied as it is. What is filled in is escaped
// for HTML: "<", ">" and the double quote as character references in all
// three, and "&" as "&amp;" in the URL (a title keeps its own references).
std::string FormatHistoryLine(std::string_view filePath, std::string_view logDir,
                              std::string_view pageUrl, std::string_view title);

// Appends one line to the history log at `logPath` (header first when the
// file is new), keeping the footer last: the file is cut 18 bytes before its
// end (at 0 when it is shorter) and the line and the footer are written
// there. False when the file could not be opened or written.
bool AppendHistoryLine(std::string_view logPath, std::string_view pageUrl,
                       std::string_view filePath, std::string_view title);

// The history line of one saved start page: to the program-directory log
// when b_log_exe_dir is on, and to the save-directory log when
// b_log_save_dir is on, unless that is the same file and already has it.
void WriteHistoryLogs(Settings& settings, std::string_view saveDir, std::string_view pageUrl,
                      std::string_view filePath, std::string_view title);
