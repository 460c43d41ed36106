/*
 * Tests the file helpers in a temporary directory given by TempDirTest. It covers existence and
 * directory checks, recursive directory creation, file sizes, whole-file writes and file times. It
 * also covers local-time conversion in two-second steps, IsEarlier and UniqueName's numbered
 * names. Most tests are tables whose rows are traced by name.
 */
#include "base/file_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::CalendarTime;

class FileHelpersTest : public TempDirTest {};

TEST_F(FileHelpersTest, ExistsAndIsDirectory) {
  WriteRaw(Path("file"), "x");
  fs::create_directory(Path("dir"));
  struct Row {
    std::string path;
    bool exists;
    bool isDirectory;
  };
  const std::vector<Row> rows = {
      {Path("file"), true, false},     {Path("dir"), true, true}, {Path("dir/"), true, true},
      {Path("missing"), false, false}, {"", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(FileExists(row.path), row.exists);
    EXPECT_EQ(IsDirectory(row.path), row.isDirectory);
  }
}

TEST_F(FileHelpersTest, MakeDirectoriesCases) {
  WriteRaw(Path("file"), "x");
  fs::create_directory(Path("old"));
  WriteRaw(Path("old/keep"), "kept");
  struct Row {
    const char* name;
    std::string path;
    bool ok;
    std::string mustBeDirectory;
  };
  const std::vector<Row> rows = {
      {"nested levels from an absolute path", Path("a/b/c"), true, Path("a/b/c")},
      {"doubled and tripled separators", Path("d//e///f"), true, Path("d/e/f")},
      {"trailing separator", Path("g/h/"), true, Path("g/h")},
      {"existing directory", Path("old"), true, Path("old")},
      {"parent is a file", Path("file/sub"), false, ""},
      {"the path is a file", Path("file"), false, ""},
      {"empty path", "", false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MakeDirectories(row.path), row.ok);
    if (!row.mustBeDirectory.empty()) {
      EXPECT_TRUE(fs::is_directory(row.mustBeDirectory));
    }
  }
  // Making an existing directory or failing on a file leaves their contents as they were.
  EXPECT_EQ(ReadRaw(Path("old/keep")), "kept");
  EXPECT_EQ(ReadRaw(Path("file")), "x");
}

TEST_F(FileHelpersTest, MakeDirectoriesRelativePath) {
  const fs::path before = fs::current_path();
  // Works inside the temp directory so the relative path is created under it. The old working
  // directory is restored before any check.
  fs::current_path(m_dir);
  const bool ok = MakeDirectories("rel//x/y");
  fs::current_path(before);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(fs::is_directory(Path("rel/x/y")));
}

TEST_F(FileHelpersTest, GetFileSizeOfCases) {
  WriteRaw(Path("five"), "12345");
  WriteRaw(Path("empty"), "");
  fs::create_directory(Path("dir"));
  struct Row {
    const char* name;
    int expected;
  };
  // Size is -1 both for a missing path and for a directory, while an empty file gives 0.
  const std::vector<Row> rows = {{"five", 5}, {"empty", 0}, {"missing", -1}, {"dir", -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GetFileSizeOf(Path(row.name)), row.expected);
  }
}

TEST_F(FileHelpersTest, WriteWholeFileCases) {
  WriteRaw(Path("old"), "a much longer old file");
  struct Row {
    const char* name;
    std::string path;
    const char* bytes;
    int length;
    bool ok;
  };
  const std::vector<Row> rows = {
      {"truncates an existing file", Path("old"), "new", 3, true},
      {"creates a file", Path("created"), "\x82\xa0", 2, true},
      {"null bytes", Path("n1"), nullptr, 3, false},
      {"zero length", Path("n2"), "abc", 0, false},
      {"negative length", Path("n3"), "abc", -1, false},
      {"empty path", "", "abc", 3, false},
      {"missing directory", Path("no/such"), "abc", 3, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WriteWholeFile(row.path, row.bytes, row.length), row.ok);
    if (row.ok) {
      // On success the file holds exactly the given bytes, and a longer old file is truncated to
      // them.
      EXPECT_EQ(ReadRaw(row.path), std::string(row.bytes, static_cast<size_t>(row.length)));
    } else if (!row.path.empty()) {
      EXPECT_FALSE(fs::exists(row.path));
    }
  }
}

TEST_F(FileHelpersTest, FileTimes) {
  const std::string path = Path("f");
  WriteRaw(path, "x");
  const FileTime stamp = 1000000000;  // 2001-09-09 01:46:40 UTC
  ASSERT_TRUE(SetFileTimes(path, nullptr, &stamp));
  FileTime creation = 0;
  FileTime lastWrite = 0;
  ASSERT_TRUE(GetFileTimes(path, &creation, &lastWrite));
  EXPECT_EQ(lastWrite, stamp);
  EXPECT_EQ(creation, stamp);  // no creation time: the modification time stands in

  // A creation time alone changes nothing and is no failure.
  const FileTime other = 2000000000;
  // The creation time is passed alone here; last write must still hold stamp afterwards.
  EXPECT_TRUE(SetFileTimes(path, &other, nullptr));
  ASSERT_TRUE(GetFileTimes(path, nullptr, &lastWrite));
  EXPECT_EQ(lastWrite, stamp);
  // With both outputs null the call only checks that the file can be queried.
  EXPECT_TRUE(GetFileTimes(path, nullptr, nullptr));

  EXPECT_FALSE(GetFileTimes(Path("missing"), &creation, &lastWrite));
  EXPECT_FALSE(SetFileTimes(Path("missing"), nullptr, &stamp));
  EXPECT_FALSE(SetFileTimes(Path("missing"), &stamp, nullptr));
}

CalendarTime At(int year, int month, int day, int hour, int minute, int second) {
  CalendarTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

TEST(LocalSystemTimeToFileTimeTest, LimitAndEvenSeconds) {
  FileTime out = 42;
  // The last second before the accepted range fails and leaves out unchanged; the next second is
  // accepted.
  EXPECT_FALSE(LocalSystemTimeToFileTime(At(1979, 12, 31, 23, 59, 59), out));
  EXPECT_EQ(out, 42);
  EXPECT_TRUE(LocalSystemTimeToFileTime(At(1980, 1, 1, 0, 0, 0), out));

  FileTime even = 0;
  FileTime odd = 0;
  FileTime next = 0;
  ASSERT_TRUE(LocalSystemTimeToFileTime(At(2023, 6, 15, 12, 0, 0), even));
  ASSERT_TRUE(LocalSystemTimeToFileTime(At(2023, 6, 15, 12, 0, 1), odd));
  ASSERT_TRUE(LocalSystemTimeToFileTime(At(2023, 6, 15, 12, 0, 2), next));
  // Times are kept in two-second steps: an odd second rounds down to the even one before it. The
  // next even second is exactly 2 greater, so FileTime counts seconds, the same value LocalToUnix
  // gives.
  EXPECT_EQ(odd, even);
  EXPECT_EQ(next, even + 2);

  int64_t direct = 0;
  ASSERT_TRUE(platform::LocalToUnix(At(2023, 6, 15, 12, 0, 0), direct));
  EXPECT_EQ(even, direct);
  // Converting back gives the same calendar fields for an even second.
  const CalendarTime back = FileTimeToLocalTime(even);
  EXPECT_EQ(back.year, 2023);
  EXPECT_EQ(back.month, 6);
  EXPECT_EQ(back.day, 15);
  EXPECT_EQ(back.hour, 12);
  EXPECT_EQ(back.minute, 0);
  EXPECT_EQ(back.second, 0);
}

TEST(IsEarlierTest, Cases) {
  struct Row {
    const char* name;
    CalendarTime t1;
    CalendarTime t2;
    bool expected;
  };
  // IsEarlier is true only when t1 is at least two seconds before t2, so a one-second gap counts
  // as equal. Fields are compared from the year down, so a later month cannot outweigh an earlier
  // year.
  const std::vector<Row> rows = {
      {"one second later counts as equal", At(2020, 5, 5, 10, 0, 0), At(2020, 5, 5, 10, 0, 1),
       false},
      {"two seconds later", At(2020, 5, 5, 10, 0, 0), At(2020, 5, 5, 10, 0, 2), true},
      {"equal", At(2020, 5, 5, 10, 0, 0), At(2020, 5, 5, 10, 0, 0), false},
      {"later seconds", At(2020, 5, 5, 10, 0, 30), At(2020, 5, 5, 10, 0, 0), false},
      {"earlier year wins over later month", At(2019, 12, 31, 23, 59, 59), At(2020, 1, 1, 0, 0, 0),
       true},
      {"later month", At(2020, 6, 1, 0, 0, 0), At(2020, 5, 31, 23, 59, 59), false},
      {"earlier day", At(2020, 5, 4, 23, 0, 0), At(2020, 5, 5, 0, 0, 0), true},
      {"earlier hour", At(2020, 5, 5, 9, 59, 59), At(2020, 5, 5, 10, 0, 0), true},
      {"earlier minute with larger seconds", At(2020, 5, 5, 10, 0, 59), At(2020, 5, 5, 10, 1, 0),
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsEarlier(row.t1, row.t2), row.expected);
  }
}

TEST_F(FileHelpersTest, UniqueName) {
  const std::string base = Path("ref");
  EXPECT_EQ(UniqueName(base, ".html"), base + ".html");
  WriteRaw(base + ".html", "");
  EXPECT_EQ(UniqueName(base, ".html"), base + "1.html");
  // The counter moves on to 2 because "ref1.html" is now taken.
  fs::create_directory(base + "1.html");  // any existing name is taken
  EXPECT_EQ(UniqueName(base, ".html"), base + "2.html");
  // With an empty extension the bare base name is free and is returned as it stands.
  EXPECT_EQ(UniqueName(base, ""), base);
}

}  // namespace
