// The error log: a plain code page 932 text file with one time-stamped line
// per failed URL, "MM:DD:hh:mm:ss：" followed by the error line and CR LF.
//
// Threads: called by the crawl worker; two threads must not append to one
// file at the same time. Failure: a log that cannot be opened or written is
// skipped silently (the result says so); logging never stops a crawl.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "settings/settings.h"

// "%02d:%02d:%02d:%02d:%02d" of month, day, hour, minute and second, then
// a full-width colon.
std::string ErrorTimeStamp(const platform::CalendarTime& local);

// Appends the time stamp of clock.NowLocal() (when `withTimeStamp`), `line`
// and "\r\n" at the end of the file, creating it if needed. False when the
// file could not be opened or written.
bool AppendErrorLine(std::string_view logPath, std::string_view line, bool withTimeStamp,
                     const platform::Clock& clock);

// The log side of one error record: nothing unless b_errorlog; then the
// program-directory log when b_log_exe_dir is on and the save-directory log
// when b_log_save_dir is on, both even when they are the same file.
void WriteErrorLogs(Settings& settings, std::string_view saveDir, std::string_view line,
                    const platform::Clock& clock);
