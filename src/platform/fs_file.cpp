// platform::fs::File over POSIX file descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fs.h"

namespace platform::fs {
namespace {

int OpenFlags(File::Mode mode) {
  switch (mode) {
    case File::Mode::Read:
      return O_RDONLY;
    case File::Mode::CreateTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::CreateNew:
      return O_WRONLY | O_CREAT | O_EXCL;
    case File::Mode::OpenOrCreate:
      return O_WRONLY | O_CREAT;
    case File::Mode::ReadWrite:
      return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

}  // namespace

File::~File() { Close(); }

File::File(File&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

bool File::Open(std::string_view path, Mode mode) {
  Close();
  if (path.empty()) return false;
  std::string native = ToNativePath(path);
  int fd;
  do {
    fd = ::open(native.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // A directory opens read-only on Linux, but it is not a file to read or
  // write; refuse it here instead of failing later at the first read.
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

void File::Close() {
  if (m_fd >= 0) {
    // The descriptor is released even when close reports EINTR; retrying
    // could close a descriptor another thread has just been given.
    ::close(m_fd);
    m_fd = -1;
  }
}

int64_t File::Size() const {
  if (m_fd < 0) return -1;
  struct stat st;
  if (::fstat(m_fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool File::Seek(int64_t offset) {
  if (m_fd < 0 || offset < 0) return false;
  return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool File::SeekToEnd() {
  if (m_fd < 0) return false;
  return ::lseek(m_fd, 0, SEEK_END) >= 0;
}

bool File::Truncate(int64_t size) {
  if (m_fd < 0 || size < 0) return false;
  int result;
  do {
    result = ::ftruncate(m_fd, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

int64_t File::Read(void* buffer, int64_t count) {
  if (m_fd < 0 || count < 0 || (buffer == nullptr && count > 0)) return -1;
  auto* bytes = static_cast<char*>(buffer);
  int64_t total = 0;
  // Short reads (pipes, signals, huge counts) are continued, so a caller
  // gets `count` bytes unless the end of the file comes first.
  while (total < count) {
    ssize_t n = ::read(m_fd, bytes + total, static_cast<size_t>(count - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return total > 0 ? total : -1;
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

bool File::Write(const void* data, int64_t count) {
  if (m_fd < 0 || count < 0 || (data == nullptr && count > 0)) return false;
  const auto* bytes = static_cast<const char*>(data);
  int64_t total = 0;
  while (total < count) {
    ssize_t n = ::write(m_fd, bytes + total, static_cast<size_t>(count - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;  // no progress and no error: give up rather than spin
    total += n;
  }
  return true;
}

bool File::Sync() {
  if (m_fd < 0) return false;
  int result;
  do {
    result = ::fsync(m_fd);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace platform::fs
