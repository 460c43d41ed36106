#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/temp_dir.h"

namespace platform::fs {
namespace {

std::string Hex(const std::string& text) {
  std::string bytes;
  std::string digits;
  for (char c : text) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  return bytes;
}

const std::string kNihongoSjis = Hex("93 FA 96 7B 8C EA");           // 日本語
const std::string kNihongoUtf8 = Hex("E6 97 A5 E6 9C AC E8 AA 9E");  // 日本語

struct NameCase {
  const char* name;
  std::string in;
  std::string out;
};

TEST(ToNativePathTest, ConvertsEachComponent) {
  const std::vector<NameCase> rows = {
      {"ascii unchanged", "/tmp/a/b.html", "/tmp/a/b.html"},
      {"sjis component", "/x/" + kNihongoSjis + "/a.html", "/x/" + kNihongoUtf8 + "/a.html"},
      {"utf8 component kept", "/x/" + kNihongoUtf8, "/x/" + kNihongoUtf8},
      {"mixed components", kNihongoUtf8 + "/" + kNihongoSjis, kNihongoUtf8 + "/" + kNihongoUtf8},
      // 0x5C as a second byte (表 is 95 5C) is part of the character.
      {"backslash trail byte", Hex("95 5C") + ".txt", Hex("E8 A1 A8") + ".txt"},
      {"undecodable byte kept", "a" + Hex("FF") + "b", "a" + Hex("FF") + "b"},
      {"sjis with undecodable byte", Hex("93 FA FF"), Hex("E6 97 A5 FF")},
      {"lone lead byte at the end", "a" + Hex("93"), "a" + Hex("93")},
      {"separators kept", "//a//" + kNihongoSjis + "/", "//a//" + kNihongoUtf8 + "/"},
      {"empty", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ToNativePath(row.in), row.out);
  }
}

TEST(FromNativeNameTest, ConvertsWhatCodePage932Holds) {
  const std::vector<NameCase> rows = {
      {"ascii", "index.html", "index.html"},
      {"japanese", kNihongoUtf8, kNihongoSjis},
      {"circled one", Hex("E2 91 A0"), Hex("87 40")},
      {"no sjis form kept", "caf" + Hex("C3 A9"), "caf" + Hex("C3 A9")},
      // Kept beside converted text, C3 A9 would read as half-width katakana:
      // the whole part stays UTF-8.
      {"one character without a form", Hex("E6 97 A5 C3 A9"), Hex("E6 97 A5 C3 A9")},
      {"invalid byte beside japanese", Hex("E6 97 A5 FF"), Hex("93 FA FF")},
      // U+301C would become 81 60, which reads back as U+FF5E.
      {"wave dash kept", Hex("E3 80 9C"), Hex("E3 80 9C")},
      // ﾃｽ is C3 BD in code page 932, which is also the UTF-8 of another
      // character; the UTF-8 name is kept whole.
      {"katakana pair that reads as utf8", Hex("EF BE 83 EF BD BD"), Hex("EF BE 83 EF BD BD")},
      {"invalid byte kept", "a" + Hex("FF"), "a" + Hex("FF")},
      {"per component", kNihongoUtf8 + "/x", kNihongoSjis + "/x"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FromNativeName(row.in), row.out);
    EXPECT_EQ(ToNativePath(FromNativeName(row.in)), row.in) << "does not lead back";
  }
}

TEST(FromNativeNameTest, NamesMadeByToNativePathComeBack) {
  const std::vector<NameCase> rows = {
      {"sjis", kNihongoSjis, ""},
      {"utf8", kNihongoUtf8, ""},
      {"undecodable", Hex("93 FA FF 80 96 7B"), ""},
      {"katakana pair", Hex("C3 BD"), ""},
      {"full-width tilde", Hex("81 60"), ""},
      {"NEC extension", Hex("87 40 87 93"), ""},
      {"lone lead", Hex("61 93"), ""},
      {"lead with bad trail", Hex("81 20 93 FA"), ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string native = ToNativePath(row.in);
    EXPECT_EQ(ToNativePath(FromNativeName(native)), native);
  }
}

// The name on disk is UTF-8, and the listing gives the internal name back.
TEST(FsNamesOnDiskTest, JapaneseNameRoundTrip) {
  testing::TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string internal = dir / (kNihongoSjis + ".txt");
  ASSERT_TRUE(WriteWholeFile(internal, "content"));

  struct stat st;
  EXPECT_EQ(::stat((dir / (kNihongoUtf8 + ".txt")).c_str(), &st), 0) << "UTF-8 name not on disk";
  EXPECT_NE(::stat(internal.c_str(), &st), 0) << "raw Shift_JIS name on disk";

  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.Path(), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, kNihongoSjis + ".txt");
  std::string data;
  ASSERT_TRUE(ReadWholeFile(dir / entries[0].name, data));
  EXPECT_EQ(data, "content");
}

// Bytes that decode in no encoding still give one stable name, which lists
// back to the same internal name and opens the same file.
TEST(FsNamesOnDiskTest, UndecodableBytesGiveAStableName) {
  testing::TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string name = kNihongoSjis + Hex("FF 80") + ".txt";
  ASSERT_TRUE(WriteWholeFile(dir / name, "one"));
  ASSERT_TRUE(WriteWholeFile(dir / name, "two"));

  DIR* raw = ::opendir(dir.Path().c_str());
  ASSERT_NE(raw, nullptr);
  std::vector<std::string> rawNames;
  while (struct dirent* entry = ::readdir(raw)) {
    std::string n = entry->d_name;
    if (n != "." && n != "..") rawNames.push_back(n);
  }
  ::closedir(raw);
  ASSERT_EQ(rawNames.size(), 1u) << "the same internal name made two files";
  EXPECT_EQ(rawNames[0], kNihongoUtf8 + Hex("FF 80") + ".txt");

  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.Path(), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, name);
  std::string data;
  ASSERT_TRUE(ReadWholeFile(dir / entries[0].name, data));
  EXPECT_EQ(data, "two");
}

// A file made by another program with a name code page 932 cannot hold is
// listed under a name that opens it.
TEST(FsNamesOnDiskTest, ForeignUtf8NameOpensFromItsListedName) {
  testing::TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string native = kNihongoUtf8 + Hex("C3 A9 E3 80 9C");  // 日本語é〜
  ASSERT_TRUE(WriteWholeFile(dir / native, "x"));                   // valid UTF-8: used as it is

  std::vector<DirEntry> entries;
  ASSERT_TRUE(ListDirectory(dir.Path(), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(FileSize(dir / entries[0].name), 1);
}

}  // namespace
}  // namespace platform::fs
