/*
 * Checks MemBuffer's searching, editing, resizing, terminating, moving and file routines, mostly
 * through tables of rows. Each row runs under SCOPED_TRACE with its name, so a failure points at
 * one row. The search rows fix ASCII case folding, how a lead byte and the byte after it are
 * handled together, and how from, limit and length are clamped. The edit rows fix which
 * out-of-range positions and counts are ignored and which are cut. A TempDirTest fixture writes
 * and reads files with plain streams, so LoadFile and SaveFile are checked independently of
 * MemBuffer.
 */
#include "base/mem_buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

using namespace std::string_literals;

// Builds a buffer holding exactly the string's bytes, embedded NULs included, which the rows
// written with the s suffix rely on; for example, Buf("abc\0def"s) must give seven bytes for the
// Mid rows to hold.
MemBuffer Buf(const std::string& bytes) { return MemBuffer(bytes); }

TEST(MemBufferTest, FindTextCases) {
  // One FindText call: limit is the exclusive end that a whole match must fit before, length 0
  // means the whole NUL-terminated pattern, and expected is the match offset or -1; for example,
  // "def" in "abcdef" with limit 6 ends exactly at 6 and is found at 3.
  struct Row {
    const char* name;
    std::string buffer;
    std::string pattern;
    int from;
    int limit;
    int length;
    int expected;
  };
  // The rows with 0x82 and 0x83 lead bytes fix the handling of pairs: the byte after a lead byte
  // is compared exactly, without folding, a pair cut by the limit does not match, and a lone lead
  // byte at the end matches nothing.
  const std::vector<Row> rows = {
      {"upper-case pattern finds lower-case text", "<a href=x>", "HREF", 0, 100, 0, 3},
      {"lower-case pattern finds upper-case text", "<A HREF=x>", "href", 0, 100, 0, 3},
      {"double-byte character matches its own pair", "x\x82\xa0y", "\x82\xa0y", 0, 100, 0, 1},
      {"double-byte second byte must be identical", "\x82\xa1", "\x82\xa0", 0, 100, 0, -1},
      {"double-byte second bytes are not case-folded", "\x83\x41", "\x83\x61", 0, 100, 0, -1},
      {"a second byte never starts a match", "\x82\x61", "a", 0, 100, 0, -1},
      {"the character after a double-byte one", "\202aa", "a", 0, 100, 0, 2},
      // After a failed double-byte comparison the next candidate is two bytes
      // on, even when the failure was not at the candidate's first byte;
      // here that candidate is the second byte ("a", 0x61) of the full-width
      // "B" (0x82 0x61), so the search reports a match inside it.
      {"step of two whatever the index", "a\202ab", "ab", 0, 100, 0, 2},
      {"from + length past the limit", "abcabc", "abc", 4, 6, 0, -1},
      {"limit too small for any match", "abcabc", "abc", 0, 2, 0, -1},
      {"match ending at the limit", "abcdef", "def", 0, 6, 0, 3},
      {"match running past the limit", "abcdef", "cd", 0, 3, 0, -1},
      {"double-byte pair straddling the limit", "ab\x82\xa0", "b\x82\xa0", 0, 3, 0, -1},
      {"limit beyond the size is clamped", "abc", "c", 0, 1000, 0, 2},
      {"negative from starts at 0", "abc", "ab", -5, 3, 0, 0},
      {"from skips earlier matches", "abcabc", "abc", 1, 6, 0, 3},
      {"explicit length uses a prefix of the pattern", "xxabQ", "abZ", 0, 100, 2, 2},
      {"empty pattern", "abc", "", 0, 100, 0, -1},
      {"lone lead byte at the end of the buffer", "x\x82", "\x82\xa0", 0, 100, 0, -1},
      {"not found", "abcdef", "xyz", 0, 100, 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemBuffer b = Buf(row.buffer);
    // c_str() passes a NUL-terminated pattern, so rows with length 0 take the search length from
    // the terminator, while the explicit-length row reads only the first two bytes of "abZ".
    EXPECT_EQ(b.FindText(row.pattern.c_str(), row.from, row.limit, row.length), row.expected);
  }
}

// A buffer with no block and a null pattern each give -1, the same answer as "not found".
TEST(MemBufferTest, FindTextWithoutBufferOrPattern) {
  MemBuffer empty;
  EXPECT_EQ(empty.FindText("a", 0, 10, 0), -1);
  MemBuffer b = Buf("abc");
  EXPECT_EQ(b.FindText(nullptr, 0, 3, 1), -1);
}

TEST(MemBufferTest, FindCharCases) {
  // The limit is exclusive here as well: with limit 3, position 3 of "xxxa" is never examined, so
  // the row gives -1.
  struct Row {
    const char* name;
    std::string buffer;
    char ch;
    int from;
    int limit;
    int expected;
  };
  const std::vector<Row> rows = {
      {"upper-case character finds lower case", "xyab", 'A', 0, 100, 2},
      {"lower-case character finds upper case", "xyAB", 'b', 0, 100, 3},
      {"double-byte characters are stepped over", "\202aa", 'a', 0, 100, 2},
      {"from", "a-a-", 'a', 1, 100, 2},
      {"limit excludes the position", "xxxa", 'a', 0, 3, -1},
      {"negative from", "ab", 'a', -3, 2, 0},
      {"none", "xyz", 'q', 0, 100, -1},
  };
  // Buf returns a temporary, so each row searches its own fresh buffer.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Buf(row.buffer).FindChar(row.ch, row.from, row.limit), row.expected);
  }
}

TEST(MemBufferTest, FindBytesAndSkipChar) {
  // Seven bytes with a NUL at index 5; the case-sensitive "xb" passes over the "Xb" at 1 and is
  // found at 3.
  MemBuffer b = Buf("aXbxb\0c"s);
  struct Row {
    const char* name;
    std::string bytes;
    int from;
    int limit;
    int expected;
  };
  const std::vector<Row> rows = {
      {"exact and case-sensitive", "xb", 0, 100, 3},
      {"NUL bytes are ordinary", "b\0c"s, 0, 100, 4},
      {"from + length past the limit", "xb", 3, 4, -1},
      {"whole match must fit before the limit", "xb", 0, 4, -1},
      {"match ending at the limit", "xb", 0, 5, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The length is the std::string's byte count, so the "b\0c" row searches all three bytes
    // instead of stopping at the NUL.
    EXPECT_EQ(
        b.FindBytes(row.bytes.data(), row.from, row.limit, static_cast<int>(row.bytes.size())),
        row.expected);
  }
  // A zero length and a null pointer both give -1, not an empty match at from.
  EXPECT_EQ(b.FindBytes("a", 0, 100, 0), -1);
  EXPECT_EQ(b.FindBytes(nullptr, 0, 100, 1), -1);

  // SkipChar returns the first position from from on whose byte differs, or -1: in "   x " that is
  // 3; from 4 only the final space remains, and with limit 3 the x is never reached.
  MemBuffer spaces = Buf("   x ");
  EXPECT_EQ(spaces.SkipChar(' ', 0, 100), 3);
  EXPECT_EQ(spaces.SkipChar(' ', 4, 100), -1);
  EXPECT_EQ(spaces.SkipChar(' ', 0, 3), -1);
}

// Mid copies up to the first NUL at or after its position, and gives an empty buffer for a
// negative position, for one past the end, or for zero length.
TEST(MemBufferTest, MidCases) {
  // Position 1 with length 5 would cover "bc\0de", but the copy stops at the NUL at index 3 and
  // leaves "bc".
  MemBuffer b = Buf("abc\0def"s);
  struct Row {
    const char* name;
    int position;
    int length;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"inside", 4, 3, "def"},
      {"cut at the first NUL", 1, 5, "bc"},
      {"starting at a NUL", 3, 2, ""},
      {"one byte beyond the end", 5, 3, ""},
      {"far beyond the end", 100, 1, ""},
      {"negative position", -1, 2, ""},
      {"zero length", 0, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // size() is checked as well as str(), so an empty result must really have size 0.
    MemBuffer mid = b.Mid(row.position, row.length);
    EXPECT_EQ(mid.str(), row.expected);
    EXPECT_EQ(mid.size(), static_cast<int>(row.expected.size()));
  }
}

// Delete ignores a negative position, a position at or past the size, and a count of zero or less;
// a count running past the end is cut, so position 4 with count 100 on six bytes removes only
// indices 4 and 5.
TEST(MemBufferTest, DeleteCases) {
  struct Row {
    const char* name;
    int position;
    int count;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"middle", 1, 2, "adef"},
      {"count cut to the end", 4, 100, "abcd"},
      {"zero count", 1, 0, "abcdef"},
      {"negative count", 1, -2, "abcdef"},
      {"position at the size", 6, 1, "abcdef"},
      {"negative position", -1, 2, "abcdef"},
      {"everything", 0, 6, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh buffer per row, since Delete works in place.
    MemBuffer b = Buf("abcdef");
    b.Delete(row.position, row.count);
    EXPECT_EQ(b.str(), row.expected);
  }
  // Deleting from a buffer with no block leaves it empty.
  MemBuffer empty;
  empty.Delete(0, 1);
  EXPECT_TRUE(empty.empty());
}

// A position past the size is cut to the size, so the text is appended; a negative position, a
// null string and an empty string each leave "abcd" as it was.
TEST(MemBufferTest, InsertCases) {
  struct Row {
    const char* name;
    int position;
    const char* s;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"middle", 2, "XY", "abXYcd"},
      {"front", 0, "X", "Xabcd"},
      {"position cut to the size", 99, "X", "abcdX"},
      {"negative position", -1, "X", "abcd"},
      {"null string", 1, nullptr, "abcd"},
      {"empty string", 1, "", "abcd"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemBuffer b = Buf("abcd");
    b.Insert(row.position, row.s);
    EXPECT_EQ(b.str(), row.expected);
  }
}

TEST(MemBufferTest, InsertAndAppendOwnBytes) {
  // The block is reallocated while the source still points into it.
  MemBuffer b = Buf("abc");
  // The terminator makes data() a NUL-terminated "abc", so Insert copies three bytes from the
  // block it is growing; the NUL stays last in the seven-byte "aabcbc\0".
  b.EnsureTerminated();
  b.Insert(1, b.data());
  EXPECT_EQ(b.view(), "aabcbc\0"s);
  MemBuffer c = Buf("xyz");
  // Appends the two bytes "yz" taken from offset 1 of the same buffer, which gives "xyzyz".
  EXPECT_TRUE(c.Append(c.data() + 1, 2));
  EXPECT_EQ(c.str(), "xyzyz");
}

// ReplaceAll finds its text case-insensitively and writes the replacement verbatim; the "aaa" row
// shows that replaced text is not searched again, since each "a" becomes "aa" once and the result
// has six bytes.
TEST(MemBufferTest, ReplaceAllCases) {
  struct Row {
    const char* name;
    std::string buffer;
    const char* find;
    const char* replacement;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"replacement containing the searched text", "aaa", "a", "aa", "aaaaaa"},
      {"shorter replacement", "<BR><br>x<Br>", "<br>", "\n", "\n\nx\n"},
      {"longer replacement in the middle", "a.b.c", ".", "---", "a---b---c"},
      {"case-insensitive find", "Src=1 SRC=2", "src", "href", "href=1 href=2"},
      {"double-byte text", "\x82\xa0x\x82\xa0", "\x82\xa0", "A", "AxA"},
      {"empty find replaces nothing", "abc", "", "x", "abc"},
      {"null find replaces nothing", "abc", nullptr, "x", "abc"},
      {"null replacement removes", "a-b-", "-", nullptr, "ab"},
      {"everything removed", "xx", "x", "", ""},
      {"nothing found", "abc", "z", "y", "abc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemBuffer b = Buf(row.buffer);
    // Every row here expects true, even those that change nothing; the size check catches a length
    // that was not updated after shrinking or growing.
    EXPECT_TRUE(b.ReplaceAll(row.find, row.replacement));
    EXPECT_EQ(b.str(), row.expected);
    EXPECT_EQ(b.size(), static_cast<int>(row.expected.size()));
  }
  // ReplaceAll on a buffer with no block returns true and leaves the buffer empty.
  MemBuffer empty;
  EXPECT_TRUE(empty.ReplaceAll("a", "b"));
  EXPECT_TRUE(empty.empty());
}

// Without allBytes, a byte that follows a lead byte is left alone: in "\x95\\\\" the first
// backslash belongs to the pair, so only the last one changes; with allBytes, both backslashes
// change.
TEST(MemBufferTest, ReplaceByteCases) {
  struct Row {
    const char* name;
    std::string buffer;
    // These fields are unsigned char so that the 0x95 in the lead-byte row fits without
    // conversion.
    unsigned char oldByte;
    unsigned char newByte;
    bool allBytes;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"single bytes", "a\\b\\", '\\', '/', false, "a/b/"},
      {"second byte of a double-byte character kept", "\x95\\\\", '\\', '/', false, "\x95\\/"},
      {"lead bytes kept without the flag", "\x95\x95", 0x95, 'x', false, "\x95\x95"},
      {"every byte with the flag", "\x95\\\\", '\\', '/', true, "\x95//"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemBuffer b = Buf(row.buffer);
    b.ReplaceByte(row.oldByte, row.newByte, row.allBytes);
    EXPECT_EQ(b.str(), row.expected);
  }
}

// Equals compares bytes and length exactly, with no case folding; a buffer with no block equals ""
// but not nullptr.
TEST(MemBufferTest, Equals) {
  EXPECT_TRUE(Buf("abc").Equals("abc"));
  EXPECT_FALSE(Buf("abc").Equals("ABC"));
  EXPECT_FALSE(Buf("abc").Equals("ab"));
  // The stored NUL makes four bytes against three, so the comparison fails.
  EXPECT_FALSE(Buf("abc\0"s).Equals("abc"));
  EXPECT_TRUE(MemBuffer().Equals(""));
  EXPECT_FALSE(MemBuffer().Equals(nullptr));
}

// Resize refuses sizes below 1 and keeps the contents; growing fills the new bytes with NUL,
// shrinking cuts, and true as the second argument zeroes every byte.
TEST(MemBufferTest, ResizeKeepsContentsAndZeroFills) {
  MemBuffer b = Buf("abc");
  EXPECT_FALSE(b.Resize(0, false));
  EXPECT_FALSE(b.Resize(-1, false));
  EXPECT_EQ(b.str(), "abc");

  ASSERT_TRUE(b.Resize(5, false));
  EXPECT_EQ(b.view(), "abc\0\0"s);
  ASSERT_TRUE(b.Resize(2, false));
  EXPECT_EQ(b.str(), "ab");
  ASSERT_TRUE(b.Resize(3, true));
  EXPECT_EQ(b.view(), "\0\0\0"s);

  // Bytes left behind by Delete are not brought back by growing.
  MemBuffer d = Buf("abcd");
  d.Delete(1, 3);
  ASSERT_TRUE(d.Resize(3, false));
  EXPECT_EQ(d.view(), "a\0\0"s);
}

TEST(MemBufferTest, AppendRefusals) {
  MemBuffer b = Buf("abc");
  EXPECT_FALSE(b.Append(nullptr, 1));
  EXPECT_FALSE(b.Append("x", 0));
  EXPECT_FALSE(b.Append("x", -1));
  // A total past INT_MAX is refused before anything is read or allocated.
  EXPECT_FALSE(b.Append("x", INT_MAX - 2));
  // None of the refused calls changed the contents; the INT_MAX - 2 case adds to the three stored
  // bytes to make INT_MAX + 1.
  EXPECT_EQ(b.str(), "abc");
  EXPECT_TRUE(b.Append("de", 2));
  EXPECT_EQ(b.str(), "abcde");
}

// EnsureTerminated adds a NUL only when the last byte is not already one, so calling it twice
// still gives three bytes; a buffer with no block becomes a single NUL.
TEST(MemBufferTest, TerminatingNul) {
  MemBuffer b = Buf("ab");
  b.EnsureTerminated();
  EXPECT_EQ(b.view(), "ab\0"s);
  b.EnsureTerminated();
  EXPECT_EQ(b.view(), "ab\0"s);
  MemBuffer empty;
  empty.EnsureTerminated();
  EXPECT_EQ(empty.view(), "\0"s);

  // DropTrailingNul removes exactly one trailing NUL, so "a\0\0" keeps one, and "a" is left as it
  // was.
  MemBuffer two = Buf("a\0\0"s);
  two.DropTrailingNul();
  EXPECT_EQ(two.view(), "a\0"s);
  MemBuffer none = Buf("a");
  none.DropTrailingNul();
  EXPECT_EQ(none.str(), "a");
}

// Moving hands over the block pointer itself and leaves the source with no block and size 0; move
// assignment replaces the target's contents, and Free releases the block and resets the size.
TEST(MemBufferTest, MoveTransfersTheBlock) {
  MemBuffer a = Buf("abc");
  const char* block = a.data();
  MemBuffer b(std::move(a));
  EXPECT_EQ(b.data(), block);
  EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(a.data(), nullptr);
  MemBuffer c = Buf("x");
  c = std::move(b);
  EXPECT_EQ(c.str(), "abc");
  c.Free();
  EXPECT_EQ(c.data(), nullptr);
  EXPECT_EQ(c.size(), 0);
}

class MemBufferFileTest : public TempDirTest {};

// A maximum of 0 reads the whole file, a positive maximum reads at most that many bytes, and a
// negative maximum fails; an empty file, a missing file and a directory also fail.
TEST_F(MemBufferFileTest, LoadFileCases) {
  WriteRaw(Path("page.html"), "<html>\x82\xa0</html>");
  WriteRaw(Path("empty"), "");
  std::filesystem::create_directory(Path("dir"));
  struct Row {
    const char* name;
    std::string file;
    int maximum;
    bool ok;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"whole file", "page.html", 0, true, "<html>\x82\xa0</html>"},
      {"first bytes only", "page.html", 6, true, "<html>"},
      {"maximum beyond the size", "page.html", 1000, true, "<html>\x82\xa0</html>"},
      {"negative maximum", "page.html", -1, false, ""},
      {"empty file", "empty", 0, false, ""},
      {"missing file", "missing", 0, false, ""},
      {"directory", "dir", 0, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from other contents, so the expectations show that LoadFile replaces them on
    // success and empties the buffer on failure.
    MemBuffer b = Buf("old contents");
    EXPECT_EQ(b.LoadFile(Path(row.file), row.maximum), row.ok);
    EXPECT_EQ(b.str(), row.expected);
  }
}

// SaveFile writes the bytes minus one trailing NUL, truncates an existing file, creates an empty
// file for a buffer with no block, and fails when the directory does not exist.
TEST_F(MemBufferFileTest, SaveFileDropsOneTrailingNul) {
  MemBuffer b = Buf("abc");
  b.EnsureTerminated();
  ASSERT_TRUE(b.SaveFile(Path("out")));
  EXPECT_EQ(ReadRaw(Path("out")), "abc");

  WriteRaw(Path("longer"), "a much longer old file");
  // Three bytes ending in two NULs: one NUL is written, and the old, longer file is truncated
  // instead of keeping its tail.
  MemBuffer two = Buf("x\0\0"s);
  ASSERT_TRUE(two.SaveFile(Path("longer")));
  EXPECT_EQ(ReadRaw(Path("longer")), "x\0"s);

  MemBuffer empty;
  ASSERT_TRUE(empty.SaveFile(Path("empty")));
  EXPECT_TRUE(std::filesystem::exists(Path("empty")));
  EXPECT_EQ(ReadRaw(Path("empty")), "");

  EXPECT_FALSE(Buf("x").SaveFile(Path("no/such/dir/file")));
}

}  // namespace
