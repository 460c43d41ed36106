#include "base/file_helpers.h"

#include <climits>

#include "base/text_helpers.h"
#include "platform/fs.h"

bool FileExists(std::string_view path) { return !path.empty() && platform::fs::Exists(path); }

bool IsDirectory(std::string_view path) { return !path.empty() && platform::fs::IsDirectory(path); }

bool MakeDirectories(std::string_view path) {
  if (path.empty()) return false;
  if (IsDirectory(path)) return true;

  // Collapse every run of separators, so "a//b" and "a///b" walk as "a/b".
  const std::string clean = CollapseSlashes(path);

  // Each prefix before a "/", then the whole path. The empty prefix before
  // the leading "/" of an absolute path is the root and is skipped.
  for (size_t slash = clean.find('/'); slash != std::string::npos;
       slash = clean.find('/', slash + 1)) {
    if (slash == 0) continue;
    const std::string_view prefix(clean.data(), slash);
    // A creation that fails because someone else just made the directory is
    // no failure.
    if (!IsDirectory(prefix) && !platform::fs::CreateDirectory(prefix) && !IsDirectory(prefix)) {
      return false;  // nothing below a missing level can be made
    }
  }
  if (!IsDirectory(clean)) platform::fs::CreateDirectory(clean);
  return IsDirectory(clean);
}

int GetFileSizeOf(std::string_view path) {
  // A directory is not a file that can be read, even though Linux opens it.
  if (path.empty() || platform::fs::IsDirectory(path)) return -1;
  const int64_t size = platform::fs::FileSize(path);
  if (size < 0) return -1;
  return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

bool WriteWholeFile(std::string_view path, const void* bytes, int length) {
  if (path.empty() || bytes == nullptr || length <= 0) return false;
  return platform::fs::WriteWholeFile(
      path, std::string_view(static_cast<const char*>(bytes), static_cast<size_t>(length)));
}

bool GetFileTimes(std::string_view path, FileTime* creation, FileTime* lastWrite) {
  if (path.empty()) return false;
  int64_t modified = 0;
  if (!platform::fs::GetModifiedTime(path, modified)) return false;
  if (creation) *creation = modified;
  if (lastWrite) *lastWrite = modified;
  return true;
}

bool SetFileTimes(std::string_view path, const FileTime* /*creation*/, const FileTime* lastWrite) {
  if (path.empty()) return false;
  if (lastWrite) return platform::fs::SetModifiedTime(path, *lastWrite);
  return platform::fs::Exists(path);
}

bool LocalSystemTimeToFileTime(const platform::CalendarTime& local, FileTime& out) {
  if (local.year < 1980) return false;
  platform::CalendarTime even = local;
  even.second &= ~1;  // file times keep even seconds only
  int64_t seconds = 0;
  if (!platform::LocalToUnix(even, seconds)) return false;
  out = seconds;
  return true;
}

platform::CalendarTime FileTimeToLocalTime(FileTime time) { return platform::UnixToLocal(time); }

bool IsEarlier(const platform::CalendarTime& t1, const platform::CalendarTime& t2) {
  const int a[] = {t1.year, t1.month, t1.day, t1.hour, t1.minute};
  const int b[] = {t2.year, t2.month, t2.day, t2.hour, t2.minute};
  for (int i = 0; i < 5; ++i) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return t1.second + 1 < t2.second;
}

std::string UniqueName(std::string_view base, std::string_view suffix) {
  std::string name = std::string(base) + std::string(suffix);
  for (long long n = 1; FileExists(name); ++n) {
    name = std::string(base) + std::to_string(n) + std::string(suffix);
  }
  return name;
}
