/*
 * Writes failed-URL lines to the error logs. WriteErrorLogs picks the log files the settings turn
 * on, and AppendErrorLine adds one line to each, opening the file anew on every call.
 */
#include "web/error_log.h"

#include <cstdio>

#include "platform/fs.h"
#include "web/history_log.h"

std::string ErrorTimeStamp(const platform::CalendarTime& local) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d:%02d", local.month, local.day, local.hour,
                local.minute, local.second);
  return std::string(text) + "\x81\x46";  // "："
}

bool AppendErrorLine(std::string_view logPath, std::string_view line, bool withTimeStamp,
                     const platform::Clock& clock) {
  // LogPath returns an empty path when its directory is empty; nothing is written then.
  if (logPath.empty()) return false;
  std::string output = withTimeStamp ? ErrorTimeStamp(clock.NowLocal()) : std::string();
  output += line;
  output += "\r\n";
  platform::fs::File file;
  // Each step runs only after the one before it succeeded, so a failed seek writes nothing.
  return file.Open(logPath, platform::fs::File::Mode::OpenOrCreate) && file.SeekToEnd() &&
         file.Write(output.data(), static_cast<int64_t>(output.size()));
}

void WriteErrorLogs(Settings& settings, std::string_view saveDir, std::string_view line,
                    const platform::Clock& clock) {
  // Results are ignored: a log that fails does not keep the other from being written.
  if (!settings.b_errorlog) return;
  if (settings.b_log_exe_dir) {
    AppendErrorLine(LogPath(LogKind::ErrorProgramDir, settings, saveDir), line, true, clock);
  }
  if (settings.b_log_save_dir) {
    AppendErrorLine(LogPath(LogKind::ErrorSaveDir, settings, saveDir), line, true, clock);
  }
}
