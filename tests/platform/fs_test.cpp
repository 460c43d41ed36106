/*
 * Exercises the platform::fs wrappers against a fresh scratch directory for each test. It covers
 * path kinds and sizes, whole-file reads and writes, and atomic replacement through a temporary
 * file beside the target. It also covers directory creation, removal and renames, modification
 * times, listings and directory identity. Tests set up their files through the same fs functions
 * or raw POSIX calls, then check the results row by row under SCOPED_TRACE so a failure names its
 * row. Paths given to fs functions are in internal form; ToNativePath is applied before calling
 * the system directly with non-ASCII names.
 */
#include "platform/fs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace platform::fs {
namespace {

class FsTest : public ::testing::Test {
 protected:
  // A failed TempDir leaves an empty path, which would turn every m_dir / name into "/name" at the
  // file system root, so the test stops here.
  void SetUp() override { ASSERT_FALSE(m_dir.Path().empty()); }

  // Collects entry names in the order ListDirectory returns them; a failed listing is recorded as
  // a test failure and yields an empty vector.
  std::vector<std::string> Names(const std::string& path) {
    std::vector<DirEntry> entries;
    EXPECT_TRUE(ListDirectory(path, entries));
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
  }

  platform::testing::TempDir m_dir;
};

TEST_F(FsTest, KindsOfPath) {
  ASSERT_TRUE(WriteWholeFile(m_dir / "file", "12345"));
  ASSERT_TRUE(CreateDirectory(m_dir / "dir"));
  // The symlink targets are relative, so they resolve inside m_dir.
  ASSERT_EQ(::symlink("dir", (m_dir / "link-to-dir").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (m_dir / "dangling").c_str()), 0);
  struct Row {
    const char* name;
    bool exists;
    bool isDirectory;
    bool isRegularFile;
    int64_t size;
  };
  // Exists does not follow links, so a dangling link exists, while IsDirectory follows them, so a
  // link to a directory counts; FileSize is -1 for anything but a regular file and 5 for "12345".
  const std::vector<Row> rows = {
      {"file", true, false, true, 5},         {"dir", true, true, false, -1},
      {"link-to-dir", true, true, false, -1}, {"dangling", true, false, false, -1},
      {"missing", false, false, false, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = m_dir / row.name;
    EXPECT_EQ(Exists(path), row.exists);
    EXPECT_EQ(IsDirectory(path), row.isDirectory);
    EXPECT_EQ(IsRegularFile(path), row.isRegularFile);
    EXPECT_EQ(FileSize(path), row.size);
  }
  EXPECT_FALSE(Exists(""));
}

TEST_F(FsTest, ReadWholeFileWithAndWithoutLimit) {
  ASSERT_TRUE(WriteWholeFile(m_dir / "a", "abcdef"));
  ASSERT_TRUE(WriteWholeFile(m_dir / "empty", ""));
  struct Row {
    const char* name;
    const char* file;
    int64_t maxBytes;
    bool ok;
    const char* data;
  };
  // A maxBytes of 0 reads the whole file; a positive limit truncates, so 4 on "abcdef" gives
  // "abcd" and 100 gives all six bytes.
  const std::vector<Row> rows = {
      {"whole", "a", 0, true, "abcdef"},
      {"limit below size", "a", 4, true, "abcd"},
      {"limit above size", "a", 100, true, "abcdef"},
      {"empty file", "empty", 0, true, ""},
      {"missing", "missing", 0, false, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Pre-filled so the check sees the output replaced even on failure, where it must come back
    // empty.
    std::string out = "stale";
    EXPECT_EQ(ReadWholeFile(m_dir / row.file, out, row.maxBytes), row.ok);
    EXPECT_EQ(out, row.data);
  }
  // Files whose size is not known in advance are read to their end.
  std::string status;
  // stat reports a size of 0 for /proc files, so a reader that trusted the size would return
  // nothing here.
  ASSERT_TRUE(ReadWholeFile("/proc/self/status", status));
  EXPECT_NE(status.find("Name:"), std::string::npos);
}

TEST_F(FsTest, WriteWholeFileReplacesContent) {
  const std::string path = m_dir / "w";
  ASSERT_TRUE(WriteWholeFile(path, "a longer first text"));
  // The shorter second write must truncate, leaving no tail of the 19-byte first text.
  ASSERT_TRUE(WriteWholeFile(path, "short"));
  std::string data;
  ASSERT_TRUE(ReadWholeFile(path, data));
  EXPECT_EQ(data, "short");
  // A missing parent directory is not created.
  EXPECT_FALSE(WriteWholeFile(m_dir / "no-such-dir/w", "x"));
}

TEST_F(FsTest, AtomicWriteReplacesTheWholeFileAndLeavesNothingBehind) {
  const std::string path = m_dir / "settings.ini";
  ASSERT_TRUE(WriteWholeFile(path, "old content that is longer"));
  // The replacement is a new file, so this mode must be carried over to it; the stat check below
  // confirms it.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  std::string data;
  ASSERT_TRUE(ReadWholeFile(path, data));
  EXPECT_EQ(data, "new");
  // Only the target may remain: the temporary was renamed onto it, not left beside it.
  EXPECT_EQ(Names(m_dir.Path()), std::vector<std::string>{"settings.ini"});
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "permissions of the replaced file";

  // An empty payload still creates a zero-length file.
  ASSERT_TRUE(WriteFileAtomically(m_dir / "fresh", ""));
  EXPECT_EQ(FileSize(m_dir / "fresh"), 0);
}

// The temporary name is short, so a target whose own name nearly fills the
// file system's 255-byte limit can still be written atomically.
TEST_F(FsTest, AtomicWriteOfANameNearTheLimit) {
  for (size_t length : {200u, 240u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    ASSERT_TRUE(WriteFileAtomically(m_dir / name, "long"));
    std::string data;
    ASSERT_TRUE(ReadWholeFile(m_dir / name, data));
    EXPECT_EQ(data, "long");
    EXPECT_EQ(Names(m_dir.Path()), std::vector<std::string>{name});
    // Removed so the next length's listing shows only its own file.
    ASSERT_TRUE(RemoveFile(m_dir / name));
  }
}

TEST_F(FsTest, TemporaryFilesBesideATargetAreNewAndDistinct) {
  // A 255-byte target name, so no temporary name built by extending it would fit.
  const std::string target = m_dir / std::string(255, 't');
  File first;
  File second;
  std::string firstPath;
  std::string secondPath;
  ASSERT_TRUE(OpenTemporaryBeside(target, first, firstPath));
  ASSERT_TRUE(OpenTemporaryBeside(target, second, secondPath));
  EXPECT_NE(firstPath, secondPath);
  // The last '/' sits right after the scratch directory path, so the temporary lies directly
  // beside the target and not in a subdirectory.
  EXPECT_EQ(firstPath.rfind('/'), m_dir.Path().size()) << firstPath;
  // The part after the directory, slash included, stays under 20 bytes whatever the target's
  // length.
  EXPECT_LT(firstPath.size() - m_dir.Path().size(), 20u) << firstPath;
  // Fails when the target's directory is missing.
  EXPECT_FALSE(OpenTemporaryBeside(m_dir / "missing-dir/x", first, firstPath));
}

TEST_F(FsTest, FailedAtomicWriteKeepsTheOldFile) {
  // A directory in the way: the rename fails after the temporary was written.
  ASSERT_TRUE(CreateDirectory(m_dir / "target"));
  ASSERT_TRUE(WriteWholeFile(m_dir / "target/keep", "x"));
  EXPECT_FALSE(WriteFileAtomically(m_dir / "target", "data"));
  EXPECT_TRUE(IsDirectory(m_dir / "target"));
  // The temporary written before the failed rename must be deleted.
  EXPECT_EQ(Names(m_dir.Path()), std::vector<std::string>{"target"}) << "temporary left behind";

  EXPECT_FALSE(WriteFileAtomically(m_dir / "missing-dir/file", "data"));
  // A target ending in '/' names no file, so the write fails.
  EXPECT_FALSE(WriteFileAtomically(m_dir / "dir/", "data"));
}

TEST_F(FsTest, DirectoriesFilesAndRenames) {
  // Non-ASCII bytes in internal form, so every operation below must convert names to the native
  // encoding.
  const std::string sjisDir = m_dir / "\x93\xFA";  // 日
  EXPECT_TRUE(CreateDirectory(sjisDir));
  EXPECT_FALSE(CreateDirectory(sjisDir)) << "exists already";
  // The parent "a" does not exist and is not created.
  EXPECT_FALSE(CreateDirectory(m_dir / "a/b")) << "one level only";

  ASSERT_TRUE(WriteWholeFile(sjisDir + "/f", "1"));
  EXPECT_FALSE(RemoveDirectory(sjisDir)) << "not empty";
  EXPECT_TRUE(Rename(sjisDir + "/f", sjisDir + "/\x96\x7B"));  // 本
  EXPECT_FALSE(Exists(sjisDir + "/f"));
  EXPECT_TRUE(IsRegularFile(sjisDir + "/\x96\x7B"));

  ASSERT_TRUE(WriteWholeFile(m_dir / "other", "2"));
  // Rename overwrites an existing regular file at the target.
  EXPECT_TRUE(Rename(m_dir / "other", sjisDir + "/\x96\x7B")) << "replaces the target";
  EXPECT_EQ(FileSize(sjisDir + "/\x96\x7B"), 1);
  EXPECT_FALSE(Rename(m_dir / "missing", m_dir / "x"));

  EXPECT_TRUE(RemoveFile(sjisDir + "/\x96\x7B"));
  EXPECT_FALSE(RemoveFile(sjisDir + "/\x96\x7B"));
  // RemoveFile refuses a directory even when it is empty.
  EXPECT_FALSE(RemoveFile(sjisDir)) << "a directory is not a file";
  EXPECT_TRUE(RemoveDirectory(sjisDir));
  EXPECT_FALSE(Exists(sjisDir));
}

TEST_F(FsTest, ModifiedTimeRoundTripLeavesAccessTime) {
  const std::string path = m_dir / "\x93\xFA.html";
  ASSERT_TRUE(WriteWholeFile(path, "x"));
  const std::string native = ToNativePath(path);
  // Sets the access time to 123456789 and leaves the modification time alone with UTIME_OMIT, so
  // the later stat shows whether SetModifiedTime disturbed the access time.
  struct timespec times[2] = {{123456789, 0}, {0, UTIME_OMIT}};
  ASSERT_EQ(::utimensat(AT_FDCWD, native.c_str(), times, 0), 0);

  // 0 is the epoch itself, and 4102444800 exceeds 2^31 - 1 = 2147483647, so the round trip needs
  // 64-bit seconds.
  const std::vector<int64_t> values = {1000000000, 0, 4102444800 /* 2100-01-01 */};
  for (int64_t value : values) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(SetModifiedTime(path, value));
    int64_t seconds = -1;
    ASSERT_TRUE(GetModifiedTime(path, seconds));
    EXPECT_EQ(seconds, value);
  }
  struct stat st;
  ASSERT_EQ(::stat(native.c_str(), &st), 0);
  EXPECT_EQ(st.st_atim.tv_sec, 123456789);

  int64_t seconds = 0;
  EXPECT_FALSE(GetModifiedTime(m_dir / "missing", seconds));
  EXPECT_FALSE(SetModifiedTime(m_dir / "missing", 1000000000));
}

TEST_F(FsTest, ListDirectoryDescribesEachEntry) {
  ASSERT_TRUE(WriteWholeFile(m_dir / "b.txt", "four"));
  ASSERT_TRUE(CreateDirectory(m_dir / "a-dir"));
  ASSERT_EQ(::symlink("a-dir", (m_dir / "c-link").c_str()), 0);
  ASSERT_EQ(::symlink("b.txt", (m_dir / "d-file-link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (m_dir / "e-dangling").c_str()), 0);

  // The stale entry must be discarded: ListDirectory replaces the vector's contents rather than
  // appending.
  std::vector<DirEntry> entries = {DirEntry{"stale", false, false, 0}};
  ASSERT_TRUE(ListDirectory(m_dir.Path(), entries));
  struct Row {
    const char* name;
    bool isDirectory;
    bool isSymlink;
    int64_t size;
  };
  // Expected in name order, without "." and "..". Symlinks report the kind and size of their
  // target, so c-link is a directory and d-file-link has b.txt's 4 bytes. Directories and the
  // dangling link report size 0.
  const std::vector<Row> expected = {
      {"a-dir", true, false, 0},       {"b.txt", false, false, 4},     {"c-link", true, true, 0},
      {"d-file-link", false, true, 4}, {"e-dangling", false, true, 0},
  };
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].isDirectory, expected[i].isDirectory);
    EXPECT_EQ(entries[i].isSymlink, expected[i].isSymlink);
    EXPECT_EQ(entries[i].size, expected[i].size);
  }

  EXPECT_FALSE(ListDirectory(m_dir / "missing", entries));
  // A failed listing leaves the vector empty rather than holding the earlier five entries.
  EXPECT_TRUE(entries.empty());
  // A regular file is not a directory to list.
  EXPECT_FALSE(ListDirectory(m_dir / "b.txt", entries)) << "a file";
}

TEST_F(FsTest, DirectoryIdentitySeesThroughLinks) {
  ASSERT_TRUE(CreateDirectory(m_dir / "one"));
  ASSERT_TRUE(CreateDirectory(m_dir / "two"));
  ASSERT_EQ(::symlink("one", (m_dir / "loop").c_str()), 0);
  ASSERT_TRUE(WriteWholeFile(m_dir / "file", "x"));

  uint64_t dev1 = 0, ino1 = 0, dev2 = 0, ino2 = 0, dev3 = 0, ino3 = 0;
  ASSERT_TRUE(DirectoryIdentity(m_dir / "one", dev1, ino1));
  // Looking up through the symlink yields the device and inode of "one" itself.
  ASSERT_TRUE(DirectoryIdentity(m_dir / "loop", dev2, ino2));
  ASSERT_TRUE(DirectoryIdentity(m_dir / "two", dev3, ino3));
  EXPECT_TRUE(dev1 == dev2 && ino1 == ino2);
  EXPECT_FALSE(dev1 == dev3 && ino1 == ino3);
  // Fails for a regular file and for a missing path.
  EXPECT_FALSE(DirectoryIdentity(m_dir / "file", dev1, ino1));
  EXPECT_FALSE(DirectoryIdentity(m_dir / "missing", dev1, ino1));
}

}  // namespace
}  // namespace platform::fs
