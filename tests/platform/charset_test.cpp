/*
 * Tests conversion between code page 932, EUC-JP, ISO-2022-JP and UTF-8 against fixed byte
 * sequences written as spaced hex. Hex turns a row's text into raw bytes, and ToHex turns a result
 * back, so a mismatch prints as readable hex. ConvertEncoding is the strict form: it returns
 * success and fills an output string. ConvertEncodingLenient returns the converted string and
 * copies through, unchanged, the bytes it cannot convert. IsValidUtf8 is checked separately
 * against well-formed and malformed sequences.
 */
#include "platform/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// "93 FA 96 7B" -> the bytes 0x93 0xFA 0x96 0x7B.
std::string Hex(const std::string& text) {
  // Spaces are skipped and digits are paired wherever they fall, so "93FA" and "93 FA" both give
  // 0x93 0xFA; a lone final digit stays in digits and is dropped.
  std::string bytes;
  std::string digits;
  for (char c : text) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      // Two hex digits give 0 to 255, which is narrowed to char so bytes above 0x7F keep their bit
      // pattern.
      bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  return bytes;
}

// Writes each byte as two upper-case digits, high nibble first, with one space between bytes,
// which is the form the tables use: 0xFA gives "FA".
std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Reading bytes as unsigned char keeps c >> 4 within 0 to 15 for bytes above 0x7F, so kDigits is
  // never indexed with a negative value.
  for (unsigned char c : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

// One table row: a name for SCOPED_TRACE, the source and target encodings, and the input and
// expected output as spaced hex.
struct ConversionCase {
  const char* name;
  Encoding from;
  Encoding to;
  const char* in;   // hex
  const char* out;  // hex
};

// "日本語" is 93 FA 96 7B 8C EA in code page 932, C6 FC CB DC B8 EC in EUC-JP.
const std::vector<ConversionCase> kExact = {
    {"sjis to utf8", Encoding::Cp932, Encoding::Utf8, "93 FA 96 7B 8C EA",
     "E6 97 A5 E6 9C AC E8 AA 9E"},
    {"utf8 to sjis", Encoding::Utf8, Encoding::Cp932, "E6 97 A5 E6 9C AC E8 AA 9E",
     "93 FA 96 7B 8C EA"},
    {"sjis to euc", Encoding::Cp932, Encoding::EucJp, "93 FA 96 7B 8C EA", "C6 FC CB DC B8 EC"},
    {"euc to sjis", Encoding::EucJp, Encoding::Cp932, "C6 FC CB DC B8 EC", "93 FA 96 7B 8C EA"},
    {"euc to utf8", Encoding::EucJp, Encoding::Utf8, "C6 FC CB DC B8 EC",
     "E6 97 A5 E6 9C AC E8 AA 9E"},
    // ISO-2022-JP output ends in ASCII mode (ESC ( B): the final flush.
    {"sjis to jis", Encoding::Cp932, Encoding::Iso2022Jp, "93 FA 96 7B 8C EA",
     "1B 24 42 46 7C 4B 5C 38 6C 1B 28 42"},
    {"jis to sjis", Encoding::Iso2022Jp, Encoding::Cp932, "1B 24 42 46 7C 4B 5C 38 6C 1B 28 42",
     "93 FA 96 7B 8C EA"},
    {"utf8 to jis", Encoding::Utf8, Encoding::Iso2022Jp, "E6 97 A5", "1B 24 42 46 7C 1B 28 42"},
    {"ascii around jis", Encoding::Cp932, Encoding::Iso2022Jp, "61 93 FA 62",
     "61 1B 24 42 46 7C 1B 28 42 62"},
    // Code page 932 specifics: backslash and tilde are ASCII, not yen and
    // overline; NEC and IBM extensions exist.
    {"0x5C is backslash", Encoding::Cp932, Encoding::Utf8, "5C 7E", "5C 7E"},
    {"NEC circled one", Encoding::Cp932, Encoding::Utf8, "87 40", "E2 91 A0"},
    {"circled one back", Encoding::Utf8, Encoding::Cp932, "E2 91 A0", "87 40"},
    {"IBM small roman one", Encoding::Cp932, Encoding::Utf8, "FA 40", "E2 85 B0"},
    {"half-width katakana", Encoding::Cp932, Encoding::Utf8, "B1", "EF BD B1"},
    {"half-width katakana to euc", Encoding::Cp932, Encoding::EucJp, "B1", "8E B1"},
    {"full-width backslash", Encoding::Cp932, Encoding::Utf8, "81 5F", "EF BC BC"},
};

TEST(ConvertEncodingTest, ConvertsKnownBytesExactly) {
  for (const auto& row : kExact) {
    SCOPED_TRACE(row.name);
    // out starts as "stale", so the exact comparison below also proves that the call replaces the
    // contents rather than appending to them.
    std::string out = "stale";
    ASSERT_TRUE(ConvertEncoding(Hex(row.in), row.from, row.to, out));
    EXPECT_EQ(ToHex(out), row.out);
    // Valid input converts the same way when nothing needs copying through.
    EXPECT_EQ(ToHex(ConvertEncodingLenient(Hex(row.in), row.from, row.to)), row.out);
  }
}

TEST(ConvertEncodingTest, LongTextGrowsTheOutput) {
  // Every byte of ASCII becomes one byte, every kanji three: the output is
  // larger than any first guess from the input size.
  std::string sjis;
  std::string utf8;
  // 5000 repetitions of one kanji give 10000 bytes of code page 932 and 15000 bytes of UTF-8.
  for (int i = 0; i < 5000; ++i) {
    sjis += Hex("93 FA");
    utf8 += Hex("E6 97 A5");
  }
  std::string out;
  ASSERT_TRUE(ConvertEncoding(sjis, Encoding::Cp932, Encoding::Utf8, out));
  EXPECT_EQ(out, utf8);
  // out still holds the previous result here, so this call must overwrite it.
  ASSERT_TRUE(ConvertEncoding(utf8, Encoding::Utf8, Encoding::Iso2022Jp, out));
  // ESC $ B is 3 bytes, each kanji is 2 bytes in kanji mode, and the closing ESC ( B is 3 bytes: 3
  // + 10000 + 3 = 10006.
  EXPECT_EQ(out.size(), 3u + 2u * 5000u + 3u);
}

TEST(ConvertEncodingTest, StrictConversionRefusesBadInput) {
  const std::vector<ConversionCase> rows = {
      {"undecodable sjis byte", Encoding::Cp932, Encoding::Utf8, "61 80 62", ""},
      {"sjis lead without trail", Encoding::Cp932, Encoding::Utf8, "61 93", ""},
      {"sjis lead with bad trail", Encoding::Cp932, Encoding::Utf8, "81 20", ""},
      {"malformed utf8", Encoding::Utf8, Encoding::Cp932, "C3 28", ""},
      {"utf8 surrogate", Encoding::Utf8, Encoding::Cp932, "ED A0 80", ""},
      {"no sjis form", Encoding::Utf8, Encoding::Cp932, "C3 A9", ""},
      {"NEC extension has no euc form", Encoding::Cp932, Encoding::EucJp, "87 40", ""},
      {"half-width katakana has no jis form", Encoding::Cp932, Encoding::Iso2022Jp, "B1", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    // Only the return value is checked; what out holds after a refusal is not tested.
    EXPECT_FALSE(ConvertEncoding(Hex(row.in), row.from, row.to, out));
  }
}

TEST(ConvertEncodingTest, EmptyInputIsEmptyOutput) {
  // Both loops run over all four encodings, so the 16 pairs include each encoding converted to
  // itself.
  for (Encoding from : {Encoding::Cp932, Encoding::EucJp, Encoding::Iso2022Jp, Encoding::Utf8}) {
    for (Encoding to : {Encoding::Cp932, Encoding::EucJp, Encoding::Iso2022Jp, Encoding::Utf8}) {
      std::string out = "stale";
      EXPECT_TRUE(ConvertEncoding("", from, to, out));
      EXPECT_EQ(out, "");
      EXPECT_EQ(ConvertEncodingLenient("", from, to), "");
    }
  }
}

TEST(ConvertEncodingLenientTest, CopiesWhatDoesNotConvert) {
  const std::vector<ConversionCase> rows = {
      {"undecodable sjis byte kept", Encoding::Cp932, Encoding::Utf8, "93 FA FF 96 7B",
       "E6 97 A5 FF E6 9C AC"},
      {"sjis lead with bad trail", Encoding::Cp932, Encoding::Utf8, "81 20 93 FA",
       "81 20 E6 97 A5"},
      {"sjis lead at the end", Encoding::Cp932, Encoding::Utf8, "61 93", "61 93"},
      {"character without utf8->sjis form", Encoding::Utf8, Encoding::Cp932,
       "E6 97 A5 C3 A9 E6 9C AC", "93 FA C3 A9 96 7B"},
      {"emoji kept whole", Encoding::Utf8, Encoding::Cp932, "F0 9F 98 80 61", "F0 9F 98 80 61"},
      {"malformed utf8 copied a byte at a time", Encoding::Utf8, Encoding::Cp932, "C3 28 E6 97 A5",
       "C3 28 93 FA"},
      {"truncated utf8 at the end", Encoding::Utf8, Encoding::Cp932, "61 E6 97", "61 E6 97"},
      // A well-formed character the target lacks is kept whole, so its
      // second byte is not read as a character of its own.
      {"NEC extension into euc", Encoding::Cp932, Encoding::EucJp, "93 FA 87 40 96 7B",
       "C6 FC 87 40 CB DC"},
      // 87 93 is U+222E; read a byte at a time, 93 61 would become a kanji.
      {"trail byte that could lead", Encoding::Cp932, Encoding::EucJp, "87 93 61", "87 93 61"},
      {"undecodable euc byte", Encoding::EucJp, Encoding::Cp932, "C6 FC FF CB DC",
       "93 FA FF 96 7B"},
      // Copied bytes go out in ASCII mode, after the escape back from kanji.
      {"into jis", Encoding::Cp932, Encoding::Iso2022Jp, "93 FA B1 96 7B",
       "1B 24 42 46 7C 1B 28 42 B1 1B 24 42 4B 5C 1B 28 42"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string in = Hex(row.in);
    std::string out = ConvertEncodingLenient(in, row.from, row.to);
    EXPECT_EQ(ToHex(out), row.out);
    // A second call on the same input must give the same bytes, which checks that the result does
    // not depend on earlier calls.
    EXPECT_EQ(ConvertEncodingLenient(in, row.from, row.to), out) << "not stable";
  }
}

TEST(IsValidUtf8Test, AcceptsOnlyWellFormedText) {
  struct Row {
    const char* name;
    const char* hex;
    bool valid;
  };
  // The overlong rows encode small code points in more bytes than needed; for example, C0 AF is a
  // two-byte form of 0x2F. F4 90 80 80 would be U+110000, one past the last code point.
  const std::vector<Row> rows = {
      {"empty", "", true},
      {"ascii", "61 62 2F 7E", true},
      {"japanese", "E6 97 A5 E6 9C AC E8 AA 9E", true},
      {"four-byte", "F0 9F 98 80", true},
      {"highest code point", "F4 8F BF BF", true},
      {"sjis bytes", "93 FA 96 7B", false},
      {"lone continuation", "80", false},
      {"truncated", "E6 97", false},
      {"overlong slash", "C0 AF", false},
      {"overlong three-byte", "E0 80 AF", false},
      {"overlong four-byte", "F0 80 80 AF", false},
      {"surrogate", "ED A0 80", false},
      {"beyond U+10FFFF", "F4 90 80 80", false},
      {"invalid lead", "FF", false},
      {"bad continuation", "E6 28 A5", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsValidUtf8(Hex(row.hex)), row.valid);
  }
}

}  // namespace
}  // namespace platform
