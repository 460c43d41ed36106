/*
 * Tests FileWriter's open modes, ordered binary writes, failure results and closing. Mode 0
 * truncates or creates. Mode 1 only creates and refuses an existing file. Any other mode writes
 * over an existing file from its start without truncating it.
 */
#include "base/file_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

class FileWriterTest : public TempDirTest {};

TEST_F(FileWriterTest, OpenModes) {
  struct Row {
    const char* name;
    bool existing;  // "abcdef" is on disk before the open
    int mode;
    bool opens;
    std::string after;  // file contents after writing "XY" (when it opened)
  };
  const std::vector<Row> rows = {
      {"0 truncates an existing file", true, 0, true, "XY"},
      {"0 creates a missing file", false, 0, true, "XY"},
      {"1 refuses an existing file", true, 1, false, "abcdef"},
      {"1 creates a missing file", false, 1, true, "XY"},
      {"other modes write over an existing file from the start", true, 2, true, "XYcdef"},
      {"other modes create a missing file", false, 7, true, "XY"},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own file, so no row sees another's contents.
    const std::string path = Path("f" + std::to_string(n++));
    if (row.existing) WriteRaw(path, "abcdef");
    FileWriter writer;
    ASSERT_EQ(writer.Open(path, row.mode), row.opens);
    EXPECT_EQ(writer.IsOpen(), row.opens);
    if (row.opens) {
      EXPECT_TRUE(writer.Write("XY", 2));
    }
    writer.Close();
    EXPECT_EQ(ReadRaw(path), row.after);
  }
}

TEST_F(FileWriterTest, WritesPiecesInOrder) {
  FileWriter writer;
  ASSERT_TRUE(writer.Open(Path("body"), 0));
  EXPECT_TRUE(writer.Write("GIF89a", 6));
  // The embedded zero byte is written because the length, not a terminator, decides how much goes
  // out.
  EXPECT_TRUE(writer.Write("\0\xff", 2));
  EXPECT_TRUE(writer.Write("", 0));
  // A negative length is refused, while a zero length succeeds and writes nothing.
  EXPECT_FALSE(writer.Write("x", -1));
  writer.Close();
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(ReadRaw(Path("body")), std::string("GIF89a\0\xff", 8));
}

TEST_F(FileWriterTest, FailuresAreReportedInResults) {
  FileWriter writer;
  EXPECT_FALSE(writer.Write("x", 1));  // nothing open
  EXPECT_FALSE(writer.Open(Path("missing/dir/file"), 0));
  EXPECT_FALSE(writer.IsOpen());

  // Opening again closes the first file, which keeps what was written.
  ASSERT_TRUE(writer.Open(Path("a"), 0));
  ASSERT_TRUE(writer.Write("first", 5));
  // Opening "b" while "a" is still open must not lose the five bytes already written to "a".
  ASSERT_TRUE(writer.Open(Path("b"), 0));
  ASSERT_TRUE(writer.Write("second", 6));
  writer.Close();
  writer.Close();  // closing twice is harmless
  EXPECT_EQ(ReadRaw(Path("a")), "first");
  EXPECT_EQ(ReadRaw(Path("b")), "second");
}

TEST_F(FileWriterTest, DestructionClosesTheFile) {
  {
    FileWriter writer;
    ASSERT_TRUE(writer.Open(Path("x"), 0));
    ASSERT_TRUE(writer.Write("data", 4));
  }
  // Data written without a Close call is in the file once the writer has been destroyed.
  EXPECT_EQ(ReadRaw(Path("x")), "data");
}

}  // namespace
