// The file system as Daveriv sees it.
//
// Every path inside the program is a Shift_JIS (code page 932) byte string
// with "/" separators. It becomes a native UTF-8 name only here, at the
// system call, one component at a time: a component that is already valid
// UTF-8 is used as it is, any other is converted from code page 932, and a
// byte that does not decode is kept as it is. The same internal path always
// gives the same name on disk. Names read back from a directory listing are
// converted to code page 932 where they can be.
//
// All functions are thread-safe and report failure through their result;
// none throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

// Internal (code page 932) path -> native (UTF-8) path, and back.
// FromNativeName gives a name that ToNativePath turns into the same native
// name again, so a listed name opens its file. A character code page 932
// cannot hold exactly keeps its UTF-8 bytes; where those bytes (or the
// converted ones) would read back as other characters, the whole part stays
// UTF-8. It converts each "/"-separated part.
std::string ToNativePath(std::string_view path);
std::string FromNativeName(std::string_view nativeName);

// Exists: file, directory or anything else (a dangling link too).
// IsDirectory and IsRegularFile follow symbolic links.
// FileSize: -1 when it cannot be opened for reading (or is a directory).
bool Exists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsRegularFile(std::string_view path);
int64_t FileSize(std::string_view path);

// Reads the whole file, or only its first `maxBytes` bytes when maxBytes > 0.
// An empty file gives true and an empty `out`.
bool ReadWholeFile(std::string_view path, std::string& out, int64_t maxBytes = 0);
// Creates or truncates the file and writes `data`.
bool WriteWholeFile(std::string_view path, std::string_view data);
// Writes `data` to a temporary name beside `path` and renames it over
// `path`, so readers see the old file or the new one, never a truncated one.
// With `flushToDisk` the data reaches the disk before the rename, which also
// survives a power cut but costs milliseconds per file: settings files ask
// for it, a crawl writing thousands of pages does not. The new file keeps the
// permissions of the one it replaces. On failure the temporary is removed and
// `path` is untouched.
bool WriteFileAtomically(std::string_view path, std::string_view data, bool flushToDisk = true);

class File;
// Creates a new, empty file under a short unique name in the directory of
// `path` (a few bytes, whatever the length of `path`'s own name) and opens
// it for writing; `tempPath` gets its path. Rename it over `path` when it is
// complete, or remove it. False when no such file can be created.
bool OpenTemporaryBeside(std::string_view path, File& file, std::string& tempPath);

bool CreateDirectory(std::string_view path);  // one level; false if it exists
bool RemoveFile(std::string_view path);
bool RemoveDirectory(std::string_view path);              // must be empty
bool Rename(std::string_view from, std::string_view to);  // replaces an existing file `to`

// Modification time in Unix seconds. Linux keeps no settable creation time.
bool GetModifiedTime(std::string_view path, int64_t& seconds);
bool SetModifiedTime(std::string_view path, int64_t seconds);

struct DirEntry {
  std::string name;  // internal (code page 932) form
  bool isDirectory = false;
  bool isSymlink = false;
  int64_t size = 0;
};
// Lists a directory without "." and "..", sorted by name (byte order), so a
// walk is the same on every file system. isDirectory and size describe what a
// symbolic link points to (a dangling link: not a directory, size 0); size is
// 0 for anything but a regular file. False when it cannot be opened.
bool ListDirectory(std::string_view path, std::vector<DirEntry>& out);

// A path that identifies a directory uniquely (device and inode), used to
// stop directory walks from following a symbolic-link loop.
bool DirectoryIdentity(std::string_view path, uint64_t& device, uint64_t& inode);

// An open file. Move-only; closes on destruction.
class File {
 public:
  enum class Mode {
    Read,            // existing file, read only
    CreateTruncate,  // create or truncate, write only
    CreateNew,       // create; fails if the file exists
    OpenOrCreate,    // open existing or create, write only, position 0
    ReadWrite,       // existing file or create, read and write, position 0
  };

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Closes any open file first. Files are created with mode 0666 less the
  // umask. A directory is refused.
  bool Open(std::string_view path, Mode mode);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  int64_t Size() const;       // -1 on failure
  bool Seek(int64_t offset);  // from the start
  bool SeekToEnd();
  bool Truncate(int64_t size);  // at `size`; position unchanged
  // Reads until `count` bytes or the end of the file: bytes read, 0 at end,
  // -1 on error.
  int64_t Read(void* buffer, int64_t count);
  bool Write(const void* data, int64_t count);  // all bytes or false
  bool Sync();

 private:
  int m_fd = -1;
};

}  // namespace platform::fs
