/*
 * Tests DecodeCharacterReferences and EncodeAttributeValue on link values. Decoding turns named
 * and numeric references into bytes when they stand for ASCII. It writes other code points as
 * percent-encoded UTF-8 (&#233; becomes %C3%A9), and 0, surrogates and values that overflow all
 * become %EF%BF%BD. It keeps bytes it does not recognise unchanged. Encoding escapes only what the
 * chosen quoting needs, and the second test checks that every encoded value decodes back to the
 * original.
 */
#include "web/char_refs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CharRefsTest, DecodesTheReferencesOfLinks) {
  struct Case {
    std::string value;
    std::string decoded;
  };
  // Names are case-sensitive, and only &AMP; is accepted as an upper-case form. A legacy name
  // without ";" is decoded before a blank but kept before "=", where it reads as a parameter name.
  const std::vector<Case> cases = {
      {"page?a=1&amp;b=2", "page?a=1&b=2"},
      {"page?a=1&#38;b=2", "page?a=1&b=2"},
      {"page?a=1&#x26;b=2", "page?a=1&b=2"},
      {"page?a=1&#X26;b=2", "page?a=1&b=2"},
      {"&lt;&gt;&quot;&apos;", "<>\"'"},
      {"a&sol;b&colon;c&num;d&quest;e&equals;f&percnt;g", "a/b:c#d?e=f%g"},
      {"issue?&#64;action=redirect", "issue?@action=redirect"},
      {"a&amp b", "a& b"},             // legacy name without ";"
      {"?x=1&amp=2", "?x=1&amp=2"},    // followed by "=": a parameter name
      {"?x=1&copy=2", "?x=1&copy=2"},  // unknown names are kept
      {"?x=1&unknown;", "?x=1&unknown;"},
      {"a&b", "a&b"},
      {"a&", "a&"},
      {"a&#", "a&#"},
      {"a&#x;", "a&#x;"},
      {"&#38", "&"},  // numeric without ";"
      {"&#233;t&#xE9;", "%C3%A9t%C3%A9"},
      {"&#x20BB7;", "%F0%A0%AE%B7"},
      {"&#0;&#xD800;&#99999999999;", "%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
      {"&nbsp;", "%C2%A0"},
      {"&AMP;", "&"},
      {"&Amp;", "&Amp;"},
      {"\x83\x5e&amp;\x95\x5c", "\x83\x5e&\x95\x5c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeCharacterReferences(c.value), c.decoded) << c.value;
  }
}

TEST(CharRefsTest, EncodesForTheValuesOwnQuoting) {
  struct Case {
    std::string value;
    AttributeQuote quote;
    std::string encoded;
  };
  // Double quoting escapes & and ", single quoting escapes ', and no quoting escapes the blank, =,
  // both quotes, the backtick, < and > numerically. A slash and the bytes of a double-byte
  // character are left alone.
  const std::vector<Case> cases = {
      {"a.html?x=1&y=2", AttributeQuote::kDouble, "a.html?x=1&amp;y=2"},
      {"say \"hi\" it's", AttributeQuote::kDouble, "say &quot;hi&quot; it's"},
      {"say \"hi\" it's", AttributeQuote::kSingle, "say \"hi\" it&#39;s"},
      {"a b>c", AttributeQuote::kNone, "a&#32;b&#62;c"},
      {"x='1'\"`<", AttributeQuote::kNone, "x&#61;&#39;1&#39;&#34;&#96;&#60;"},
      {"dir/index.html", AttributeQuote::kNone, "dir/index.html"},
      {"\x83\x5e.html", AttributeQuote::kNone, "\x83\x5e.html"},
  };
  for (const Case& c : cases) {
    const std::string encoded = EncodeAttributeValue(c.value, c.quote);
    EXPECT_EQ(encoded, c.encoded) << c.value;
    // This round trip requires that every escape the encoder writes is one the decoder reads back.
    EXPECT_EQ(DecodeCharacterReferences(encoded), c.value) << c.value;
  }
}

}  // namespace
