/*
 * Tests the Japanese encoding handling applied to fetched pages. DetectEncoding classifies bytes,
 * and EucToSjis and JisToSjis convert into a caller's fixed-size buffer. ConvertToSjis and
 * ConvertPageToSjis apply those conversions to strings and pages, and FixDeclaredCharset rewrites
 * a meta declaration. ConvertJapanesePage combines the declaration, the HTTP charset and detection
 * to decide whether a page is converted, and CharsetOfContentType reads the charset from a header.
 * Known texts in several encodings are compared byte for byte.
 */
#include "web/page_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_bytes.h"

namespace {

// 日本語のテキスト、カタカナとｶﾀｶﾅ。ABC 123 in Shift_JIS and EUC-JP, and the
// same text without the half-width katakana in Shift_JIS and ISO-2022-JP.
const std::string kSjisText =
    HexBytes("93fa967b8cea82cc8365834c835883678141834a835e834a836982c6b6c0b6c5814241424320313233");
const std::string kEucText = HexBytes(
    "c6fccbdcb8eca4cea5c6a5ada5b9a5c8a1a2a5aba5bfa5aba5caa4c88eb68ec08eb68ec5a1a341424320313233");
const std::string kSjisNoKana =
    HexBytes("93fa967b8cea82cc8365834c835883678141834a835e834a836982c6814241424320313233");
const std::string kJisText = HexBytes(
    "1b2442467c4b5c386c244e2546252d253925482122252b253f252b254a244821231b284241424320313233");

// The buffer is the input length plus one byte for the terminator the conversion writes; the
// result is then cut to the returned length.
std::string Euc(std::string_view in) {
  std::string out(in.size() + 1, 'X');
  out.resize(EucToSjis(in, out.data(), out.size()));
  return out;
}

// Same buffer sizing as Euc, for the JIS conversion.
std::string Jis(std::string_view in) {
  std::string out(in.size() + 1, 'X');
  out.resize(JisToSjis(in, out.data(), out.size()));
  return out;
}

// An ESC $ sequence before any high byte means JIS, but after a high byte it does not, and a lone
// ESC falls back to EUC. A lone lead byte at the end, broken UTF-8 and a single stray 0xFF each
// leave the result Shift_JIS. Literals are split where the next character would otherwise be read
// as another hex digit of the escape.
TEST(DetectEncodingTest, Classes) {
  const struct {
    const char* name;
    std::string bytes;
    EncodingClass expected;
  } cases[] = {
      {"empty", "", ENCODING_ASCII},
      {"ASCII", "<html>abc</html>", ENCODING_ASCII},
      {"ISO-2022-JP", kJisText, ENCODING_JIS},
      {"escape after a high byte is not JIS", "\x82\xa0\x1b$B", ENCODING_SJIS},
      {"ESC without a JIS sequence",
       "a\x1b"
       "b",
       ENCODING_EUC},
      {"EUC-JP with kana", kEucText, ENCODING_EUC},
      {"EUC-JP kanji only", HexBytes("b4c1bbfac9bdbca8"), ENCODING_EUC},
      {"EUC-JP half-width katakana", HexBytes("8eb68ec0"), ENCODING_EUC},
      {"Shift_JIS", kSjisText, ENCODING_SJIS},
      {"Shift_JIS kanji", HexBytes("8abf8e9a955c8ea6"), ENCODING_SJIS},
      {"lone lead byte at the end", "abc\xc6", ENCODING_SJIS},
      {"UTF-8", "\xe6\x97\xa5\xe6\x9c\xac", ENCODING_UTF8},
      {"UTF-8 Latin", "caf\xc3\xa9", ENCODING_UTF8},
      {"UTF-8 outside code page 932", "\xf0\xa0\xae\xb7 \xf0\x9f\x98\x80", ENCODING_UTF8},
      {"broken UTF-8 is not UTF-8", "caf\xc3", ENCODING_SJIS},
      {"Shift_JIS starting with u", HexBytes("82a482bd") + "abc", ENCODING_SJIS},
      {"Shift_JIS hiragana then kanji", HexBytes("82a482bd93fa967b"), ENCODING_SJIS},
      {"Shift_JIS with one stray byte", kSjisText + "\xff", ENCODING_SJIS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectEncoding(c.bytes), c.expected);
  }
}

TEST(EucToSjisTest, ConvertsKnownTextByteForByte) {
  EXPECT_EQ(Euc(kEucText), kSjisText);
  EXPECT_EQ(Euc(HexBytes("b4c1bbfac9bdbca8")), HexBytes("8abf8e9a955c8ea6"));
  EXPECT_EQ(Euc("plain ASCII"), "plain ASCII");
  EXPECT_EQ(Euc(""), "");
}

// A bad EUC sequence is either copied or dropped, never turned into other bytes.
TEST(EucToSjisTest, MalformedInput) {
  EXPECT_EQ(Euc("a\xc6"), "a\xc6");  // lone lead byte copied
  EXPECT_EQ(Euc("a\x8e"), "a");      // lone SS2 at the end dropped
  // The literal is split so 'A' is not read as part of the \x8e escape.
  EXPECT_EQ(Euc("\x8e"
                "A"),
            "A");  // SS2 before a non-kana byte
  // A lead byte followed by NUL is copied as two bytes, so the NUL is neither taken as a trail
  // byte nor treated as the end of input.
  EXPECT_EQ(Euc(std::string("\xc6\0", 2)), std::string("\xc6\0", 2));
}

TEST(JisToSjisTest, ConvertsKnownTextByteForByte) {
  EXPECT_EQ(Jis(kJisText), kSjisNoKana);
  // ｶﾀｶﾅ through the half-width katakana escape.
  EXPECT_EQ(Jis("\x1b(I6@6E\x1b(Bz"), HexBytes("b6c0b6c5") + "z");
  EXPECT_EQ(Jis("no escapes"), "no escapes");
}

TEST(JisToSjisTest, MalformedInput) {
  EXPECT_EQ(Jis("ab\x1b$"), "ab");                      // cut-off escape dropped
  EXPECT_EQ(Jis("\x1b$BF|K"), HexBytes("93fa") + "K");  // odd byte at the end copied
  // A single byte in two-byte mode right before an escape is copied, and the escape is then
  // honoured.
  EXPECT_EQ(Jis("\x1b$BF\x1b(Bx"), "Fx");               // odd byte before an escape
  EXPECT_EQ(Jis("\x1b$B\x01\x02").size(), 2u);          // not JIS X 0208: two bytes
}

// For each size from 0 to 4, the output plus a NUL terminator must fit in size bytes, and the four
// guard bytes past size must stay '#'. A two-byte character is never split: size 4 leaves room for
// 3 bytes, so only one character (2 bytes) is written. Size 0 writes nothing at all, not even the
// NUL.
TEST(ConversionTest, OutputNeverExceedsItsSize) {
  for (size_t size : {0u, 1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(size);
    std::vector<char> out(size + 4, '#');
    const size_t n = EucToSjis(kEucText, out.data(), size);
    EXPECT_LE(n + (size > 0 ? 1 : 0), size);
    if (size > 0) {
      EXPECT_EQ(out[n], '\0');
    }
    for (size_t i = size; i < out.size(); ++i) EXPECT_EQ(out[i], '#');
    // A two-byte character is written whole or not at all.
    EXPECT_EQ(std::string(out.data(), n), kSjisText.substr(0, n));
    EXPECT_EQ(n % 2, 0u);

    std::fill(out.begin(), out.end(), '#');
    const size_t m = JisToSjis(kJisText, out.data(), size);
    EXPECT_LE(m + (size > 0 ? 1 : 0), size);
    for (size_t i = size; i < out.size(); ++i) EXPECT_EQ(out[i], '#');
  }
}

// Only text detected as EUC or JIS is converted; Shift_JIS and ASCII come back unchanged.
TEST(ConvertToSjisTest, OnlyEucAndJisChange) {
  EXPECT_EQ(ConvertToSjis(kEucText), kSjisText);
  EXPECT_EQ(ConvertToSjis(kJisText), kSjisNoKana);
  EXPECT_EQ(ConvertToSjis(kSjisText), kSjisText);
  EXPECT_EQ(ConvertToSjis("ascii"), "ascii");
}

// Utf8ToAnsi converts in place. Text that is not valid UTF-8 is left exactly as it was, and empty
// text stays empty.
TEST(Utf8ToAnsiTest, ConvertsAndKeepsWhatItCannot) {
  std::string text = "\xe6\x97\xa5\xe6\x9c\xac abc";  // 日本 abc
  Utf8ToAnsi(text);
  EXPECT_EQ(text, HexBytes("93fa967b") + " abc");
  // Split so 'b' is not read as a further hex digit of \xfe.
  text =
      "a\xff\xfe"
      "b";
  Utf8ToAnsi(text);
  EXPECT_EQ(text,
            "a\xff\xfe"
            "b");
  text.clear();
  Utf8ToAnsi(text);
  EXPECT_EQ(text, "");
}

// FixDeclaredCharset returns whether the page should be converted. When a quoted content value
// declares EUC-JP, x-euc-jp or ISO-2022-JP, it rewrites the name to Shift_JIS. A declared
// Shift_JIS or UTF-8, the <meta charset> form, an overlong name or an unquoted value returns
// false. With no declaration, no </head>, no '=' before the quote, or an empty page, it returns
// true and leaves the page as it was.
TEST(FixDeclaredCharsetTest, DecidesAndRelabels) {
  const struct {
    const char* name;
    std::string page;
    bool convert;
    std::string after;  // the page after the call
  } cases[] = {
      {"EUC-JP declared",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\"></head>", true,
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head>"},
      {"JIS declared", "<meta content=\"text/html; CHARSET=iso-2022-jp\"></HEAD>", true,
       "<meta content=\"text/html; CHARSET=Shift_JIS\"></HEAD>"},
      {"x-euc-jp", "<meta content=\"text/html; charset=x-euc-jp\"></head>", true,
       "<meta content=\"text/html; charset=Shift_JIS\"></head>"},
      {"Shift_JIS declared", "<meta content=\"text/html; charset=Shift_JIS\"></head>", false, ""},
      {"UTF-8 declared", "<meta content=\"text/html; charset=utf-8\"></head>", false, ""},
      {"HTML5 declaration", "<meta charset=\"euc-jp\"></head>", false, ""},
      {"value too long", "<meta content=\"text/html; charset=euc-jp-with-more\"></head>", false,
       ""},
      {"no quote before </head>", "<meta content=text/html;charset=euc-jp></head>\"", false, ""},
      {"no = before the quote", "<meta charset \"euc-jp\"></head>", true, ""},
      {"no declaration", "<title>x</title></head>", true, ""},
      {"no </head>", "<meta content=\"charset=utf-8\">", true, ""},
      {"empty page", "", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemBuffer page(c.page);
    EXPECT_EQ(FixDeclaredCharset(page), c.convert);
    EXPECT_EQ(page.str(), c.after.empty() ? c.page : c.after);
  }
}

// The conversion follows the detected class, and a Shift_JIS page is left as it is.
TEST(ConvertPageToSjisTest, ConvertsEucAndJisPages) {
  MemBuffer euc("<html>" + kEucText + "</html>");
  ConvertPageToSjis(euc);
  EXPECT_EQ(euc.str(), "<html>" + kSjisText + "</html>");

  MemBuffer jis(kJisText);
  ConvertPageToSjis(jis);
  EXPECT_EQ(jis.str(), kSjisNoKana);

  MemBuffer sjis(kSjisText);
  ConvertPageToSjis(sjis);
  EXPECT_EQ(sjis.str(), kSjisText);
}

// NUL bytes become spaces, even in a page that needs no conversion; an empty page stays empty.
TEST(ConvertPageToSjisTest, NulBytesBecomeSpaces) {
  MemBuffer page(std::string("a\0b", 3) + kEucText);
  ConvertPageToSjis(page);
  EXPECT_EQ(page.str(), "a b" + kSjisText);

  MemBuffer ascii(std::string("x\0y", 3));
  ConvertPageToSjis(ascii);
  EXPECT_EQ(ascii.str(), "x y");

  MemBuffer empty;
  ConvertPageToSjis(empty);
  EXPECT_TRUE(empty.empty());
}

// What the crawl does with a fetched page: converted only when it is EUC-JP
// or JIS by its declaration, the HTTP charset, or (when both are silent)
// its bytes.
TEST(ConvertJapanesePageTest, ConvertsOnlyJapaneseEncodings) {
  const std::string utf8 = "<p>caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80</p>";
  const std::string head = "<html><head><title>t</title></head><body>";
  const std::string eucMeta =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">"
      "</head><body>";
  const std::string sjisMeta =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
      "</head><body>";
  const std::string utf8Meta =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
      "</head><body>";
  const std::string jisMeta =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-2022-JP\">"
      "</head><body>";
  const std::string sjisU = HexBytes("82a482bd82a4") + " song";  // うたう
  // A declaration in the page outranks the header: a UTF-8 meta with an EUC-JP header is left
  // alone. A header naming a non-Japanese charset stops conversion even of EUC bytes. Bytes that
  // are UTF-8 are not converted despite an EUC-JP declaration. NUL bytes survive in UTF-8 pages
  // but become spaces in converted and ASCII pages.
  const struct {
    const char* name;
    std::string page;
    std::string httpCharset;
    std::string expected;  // empty: unchanged
  } cases[] = {
      {"UTF-8 without any declaration", head + utf8, "", ""},
      {"UTF-8 without a head", utf8, "", ""},
      {"UTF-8 declared only by the header", head + utf8, "utf-8", ""},
      {"UTF-8 with NUL bytes keeps them", head + utf8 + std::string("\0x", 2), "", ""},
      {"UTF-8 declared in the page, header says EUC-JP", utf8Meta + utf8, "euc-jp", ""},
      {"undeclared Shift_JIS starting with u", head + sjisU, "", ""},
      {"Shift_JIS declared", sjisMeta + kSjisText, "", ""},
      {"EUC-JP declared", eucMeta + kEucText, "",
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
       "</head><body>" +
           kSjisText},
      {"EUC-JP undeclared", head + kEucText, "", head + kSjisText},
      {"EUC-JP by the header", head + kEucText, "euc-jp", head + kSjisText},
      {"EUC-JP bytes, header says Shift_JIS", head + kEucText, "shift_jis", ""},
      {"EUC-JP bytes, header says UTF-8", head + kEucText, "utf-8", ""},
      {"ISO-2022-JP declared", jisMeta + kJisText, "",
       "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
       "</head><body>" +
           kSjisNoKana},
      {"ISO-2022-JP undeclared", head + kJisText, "", head + kSjisNoKana},
      {"ISO-2022-JP by the header", head + kJisText, "iso-2022-jp", head + kSjisNoKana},
      {"EUC-JP declared but UTF-8 bytes", eucMeta + utf8, "", ""},
      {"EUC-JP with a NUL byte", head + std::string("\0", 1) + kEucText, "",
       head + " " + kSjisText},
      {"ASCII", head + "plain", "", ""},
      {"ASCII with a NUL byte", head + std::string("a\0b", 3), "", head + "a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemBuffer page(c.page);
    ConvertJapanesePage(page, c.httpCharset);
    EXPECT_EQ(page.str(), c.expected.empty() ? c.page : c.expected);
  }
}

// The parameter name matches regardless of case. Quotes of either kind are removed, the value ends
// at ';' and is lower-cased, and a missing or empty value gives "".
TEST(CharsetOfContentTypeTest, ReadsTheParameter) {
  const struct {
    const char* type;
    const char* expected;
  } cases[] = {
      {"text/html; charset=EUC-JP", "euc-jp"},
      {"text/html;charset=\"Shift_JIS\"", "shift_jis"},
      {"text/html; charset=utf-8; foo=bar", "utf-8"},
      {"text/html; Charset='ISO-2022-JP'", "iso-2022-jp"},
      {"text/html", ""},
      {"", ""},
      {"text/html; charset=", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(CharsetOfContentType(c.type), c.expected);
  }
}

}  // namespace
