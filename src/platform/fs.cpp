// The path operations of platform::fs over POSIX calls. Every path is turned
// into its native name by ToNativePath right before the call.
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace platform::fs {
namespace {

bool StatPath(std::string_view path, struct stat& st) {
  if (path.empty()) return false;
  return ::stat(ToNativePath(path).c_str(), &st) == 0;
}

// Owns a DIR* for the length of one listing.
class DirHandle {
 public:
  explicit DirHandle(const std::string& nativePath) : m_dir(::opendir(nativePath.c_str())) {}
  ~DirHandle() {
    if (m_dir != nullptr) ::closedir(m_dir);
  }
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  DIR* Get() const { return m_dir; }

 private:
  DIR* m_dir;
};

std::atomic<unsigned> g_tempCounter{0};

}  // namespace

bool Exists(std::string_view path) {
  if (path.empty()) return false;
  // lstat: a symbolic link whose target is missing still takes the name.
  struct stat st;
  return ::lstat(ToNativePath(path).c_str(), &st) == 0;
}

bool IsDirectory(std::string_view path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view path) {
  struct stat st;
  return StatPath(path, st) && S_ISREG(st.st_mode);
}

int64_t FileSize(std::string_view path) {
  File file;
  if (!file.Open(path, File::Mode::Read)) return -1;
  return file.Size();
}

bool ReadWholeFile(std::string_view path, std::string& out, int64_t maxBytes) {
  out.clear();
  File file;
  if (!file.Open(path, File::Mode::Read)) return false;
  // The size is only a hint: files under /proc report 0, and a file may grow
  // while it is read. Reading goes on until the end or the limit.
  int64_t size = file.Size();
  int64_t chunk = size > 0 ? size : 64 * 1024;
  if (maxBytes > 0) chunk = std::min(chunk, maxBytes);
  std::string data;
  for (;;) {
    int64_t want = chunk;
    if (maxBytes > 0) want = std::min(want, maxBytes - static_cast<int64_t>(data.size()));
    if (want <= 0) break;
    size_t old = data.size();
    data.resize(old + static_cast<size_t>(want));
    int64_t n = file.Read(data.data() + old, want);
    if (n < 0) return false;
    data.resize(old + static_cast<size_t>(n));
    if (n < want) break;  // end of file
    chunk = 64 * 1024;
  }
  out = std::move(data);
  return true;
}

bool WriteWholeFile(std::string_view path, std::string_view data) {
  File file;
  if (!file.Open(path, File::Mode::CreateTruncate)) return false;
  return file.Write(data.data(), static_cast<int64_t>(data.size()));
}

bool OpenTemporaryBeside(std::string_view path, File& file, std::string& tempPath) {
  const size_t slash = path.rfind('/');
  const std::string dir(path.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
  // A short name (a dot, a tilde, the process and a counter in base 36), so
  // that a target whose name is near the file system's limit still gets a
  // temporary beside it. The ASCII name converts to itself.
  auto base36 = [](uint64_t value) {
    std::string digits;
    do {
      digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
      value /= 36;
    } while (value != 0);
    return digits;
  };
  const std::string pid = base36(static_cast<uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 8; ++attempt) {
    tempPath = dir + ".~" + pid + "-" + base36(g_tempCounter.fetch_add(1));
    if (file.Open(tempPath, File::Mode::CreateNew)) return true;
    if (errno != EEXIST) break;  // a left-over of another run keeps its name
  }
  tempPath.clear();
  return false;
}

bool WriteFileAtomically(std::string_view path, std::string_view data, bool flushToDisk) {
  if (path.empty() || path.back() == '/') return false;
  File file;
  std::string tempPath;
  if (!OpenTemporaryBeside(path, file, tempPath)) return false;
  std::string target = ToNativePath(path);
  std::string temp = ToNativePath(tempPath);
  bool ok = file.Write(data.data(), static_cast<int64_t>(data.size()));
  // The replacement keeps the permissions of the file it replaces.
  struct stat st;
  if (ok && ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ok = ::chmod(temp.c_str(), st.st_mode & 07777) == 0;
  }
  // Flushed before the rename when asked, so even a power cut leaves the old
  // file or the whole new one, never an empty file under the old name.
  if (flushToDisk) ok = ok && file.Sync();
  file.Close();
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool CreateDirectory(std::string_view path) {
  if (path.empty()) return false;
  return ::mkdir(ToNativePath(path).c_str(), 0777) == 0;
}

bool RemoveFile(std::string_view path) {
  if (path.empty()) return false;
  return ::unlink(ToNativePath(path).c_str()) == 0;
}

bool RemoveDirectory(std::string_view path) {
  if (path.empty()) return false;
  return ::rmdir(ToNativePath(path).c_str()) == 0;
}

bool Rename(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  return ::rename(ToNativePath(from).c_str(), ToNativePath(to).c_str()) == 0;
}

bool GetModifiedTime(std::string_view path, int64_t& seconds) {
  struct stat st;
  if (!StatPath(path, st)) return false;
  seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  return true;
}

bool SetModifiedTime(std::string_view path, int64_t seconds) {
  if (path.empty()) return false;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;  // the access time is left as it is
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, ToNativePath(path).c_str(), times, 0) == 0;
}

bool ListDirectory(std::string_view path, std::vector<DirEntry>& out) {
  out.clear();
  if (path.empty()) return false;
  DirHandle dir(ToNativePath(path));
  if (dir.Get() == nullptr) return false;
  int dirFd = ::dirfd(dir.Get());
  for (;;) {
    errno = 0;
    struct dirent* entry = ::readdir(dir.Get());
    if (entry == nullptr) {
      if (errno != 0) {
        out.clear();
        return false;
      }
      break;
    }
    std::string_view native = entry->d_name;
    if (native == "." || native == "..") continue;
    DirEntry item;
    item.name = FromNativeName(native);
    struct stat st;
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      item.isSymlink = S_ISLNK(st.st_mode);
      item.isDirectory = S_ISDIR(st.st_mode);
      item.size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    }
    // A link is described by what it points to; a dangling one stays a
    // non-directory of size 0.
    if (item.isSymlink) {
      if (::fstatat(dirFd, entry->d_name, &st, 0) == 0) {
        item.isDirectory = S_ISDIR(st.st_mode);
        item.size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
      } else {
        item.size = 0;
      }
    }
    out.push_back(std::move(item));
  }
  // readdir's order depends on the file system; a sorted list makes walks
  // and what they produce the same on every machine.
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return true;
}

bool DirectoryIdentity(std::string_view path, uint64_t& device, uint64_t& inode) {
  struct stat st;
  if (!StatPath(path, st) || !S_ISDIR(st.st_mode)) return false;
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

}  // namespace platform::fs
