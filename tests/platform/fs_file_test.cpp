/*
 * Tests platform::fs::File: open modes on existing and missing files, reading, writing, seeking,
 * truncation, size, syncing and moving. Every test works in the TempDir held by the fixture, and
 * Contents reads a file back through ReadWholeFile to check what reached it after Close.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fs.h"
#include "platform/temp_dir.h"

namespace platform::fs {
namespace {

class FileTest : public ::testing::Test {
 protected:
  // EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in functions
  // returning void; on failure, whatever was read is still returned.
  std::string Contents(const std::string& path) {
    std::string data;
    EXPECT_TRUE(ReadWholeFile(path, data));
    return data;
  }

  platform::testing::TempDir m_dir;
};

TEST_F(FileTest, OpenModesOnExistingAndMissingFiles) {
  struct Row {
    const char* name;
    File::Mode mode;
    bool opensExisting;
    bool opensMissing;
    // nullptr means the row tries no write, either because opening fails or because the mode is
    // read-only.
    const char* existingAfterWrite;  // "abcdef" overwritten with "XY" at position 0
  };
  const std::vector<Row> rows = {
      {"Read", File::Mode::Read, true, false, nullptr},
      {"CreateTruncate", File::Mode::CreateTruncate, true, true, "XY"},
      {"CreateNew", File::Mode::CreateNew, false, true, nullptr},
      {"OpenOrCreate", File::Mode::OpenOrCreate, true, true, "XYcdef"},
      {"ReadWrite", File::Mode::ReadWrite, true, true, "XYcdef"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each mode gets its own pair of files, so no row sees the files another row made.
    const std::string existing = m_dir / (std::string(row.name) + "-existing");
    const std::string missing = m_dir / (std::string(row.name) + "-missing");
    ASSERT_TRUE(WriteWholeFile(existing, "abcdef"));

    File file;
    EXPECT_EQ(file.Open(existing, row.mode), row.opensExisting);
    EXPECT_EQ(file.IsOpen(), row.opensExisting);
    if (row.existingAfterWrite != nullptr) {
      ASSERT_TRUE(file.Write("XY", 2));
      // The file is closed before Contents reads it back; the Close below must then be harmless on
      // a closed file.
      file.Close();
      EXPECT_EQ(Contents(existing), row.existingAfterWrite);
    }
    file.Close();
    EXPECT_FALSE(file.IsOpen());

    EXPECT_EQ(file.Open(missing, row.mode), row.opensMissing);
    // A mode that refuses a missing file must also leave no file behind.
    EXPECT_EQ(Exists(missing), row.opensMissing);
    file.Close();
  }
}

TEST_F(FileTest, ReadOnlyFileCannotBeWritten) {
  const std::string path = m_dir / "a";
  ASSERT_TRUE(WriteWholeFile(path, "abc"));
  File file;
  ASSERT_TRUE(file.Open(path, File::Mode::Read));
  EXPECT_FALSE(file.Write("x", 1));
  char buffer[8];
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0) << "end of file";
}

TEST_F(FileTest, DirectoryIsNotAFile) {
  File file;
  EXPECT_FALSE(file.Open(m_dir.Path(), File::Mode::Read));
  EXPECT_FALSE(file.Open(m_dir.Path(), File::Mode::ReadWrite));
  // An empty path is refused in the same way as a directory.
  EXPECT_FALSE(file.Open("", File::Mode::Read));
}

TEST_F(FileTest, SeekTruncateAndSize) {
  const std::string path = m_dir / "rw";
  File file;
  ASSERT_TRUE(file.Open(path, File::Mode::ReadWrite));
  ASSERT_TRUE(file.Write("0123456789", 10));
  EXPECT_EQ(file.Size(), 10);

  ASSERT_TRUE(file.Seek(2));
  char buffer[4];
  ASSERT_EQ(file.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "234");

  // Truncation leaves the position where it was (5).
  ASSERT_TRUE(file.Truncate(7));
  EXPECT_EQ(file.Size(), 7);
  // Four bytes are asked for, but only 5 and 6 remain before the new size of 7.
  ASSERT_EQ(file.Read(buffer, 4), 2);
  EXPECT_EQ(std::string(buffer, 2), "56");

  ASSERT_TRUE(file.SeekToEnd());
  ASSERT_TRUE(file.Write("!", 1));
  // Negative positions and sizes are refused; the file keeps "0123456" plus the "!" written at the
  // end.
  EXPECT_FALSE(file.Seek(-1));
  EXPECT_FALSE(file.Truncate(-1));
  file.Close();
  EXPECT_EQ(Contents(path), "0123456!");
  // Size reports -1 for a closed file rather than the last known size.
  EXPECT_EQ(file.Size(), -1) << "closed";
  EXPECT_FALSE(file.Write("x", 1)) << "closed";
}

TEST_F(FileTest, LargeWriteAndReadAreWhole) {
  const std::string path = m_dir / "big";
  // 3 MiB plus 17 bytes, filled with i * 7, so a chunk written or read at the wrong offset changes
  // the bytes compared.
  std::string data(3 * 1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  File file;
  ASSERT_TRUE(file.Open(path, File::Mode::CreateTruncate));
  ASSERT_TRUE(file.Write(data.data(), static_cast<int64_t>(data.size())));
  ASSERT_TRUE(file.Sync());
  ASSERT_TRUE(file.Open(path, File::Mode::Read));  // closes the writer first
  std::string back(data.size(), '\0');
  EXPECT_EQ(file.Read(back.data(), static_cast<int64_t>(back.size())),
            static_cast<int64_t>(data.size()));
  EXPECT_TRUE(back == data);
}

TEST_F(FileTest, MoveTransfersTheOpenFile) {
  const std::string path = m_dir / "moved";
  File first;
  ASSERT_TRUE(first.Open(path, File::Mode::CreateTruncate));
  File second(std::move(first));
  // A moved-from File reports itself closed, both after move construction and after move
  // assignment.
  EXPECT_FALSE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  File third;
  third = std::move(second);
  EXPECT_FALSE(second.IsOpen());
  ASSERT_TRUE(third.Write("ok", 2));
  third.Close();
  EXPECT_EQ(Contents(path), "ok");
}

}  // namespace
}  // namespace platform::fs
