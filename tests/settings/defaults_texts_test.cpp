/*
 * Pins the built-in default settings texts byte for byte. These are the master text naming one
 * profile, and the profile text with its user-agent list, chosen user agent, accept and ban lists
 * and ad-removal rules. Helpers parse the texts back through SettingsText and rebuild expected
 * blocks in the same brace-and-CRLF layout. The tests therefore check both the exact bytes and
 * what a reader gets from them.
 */
#include "settings/defaults_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings_text.h"
#include "base/text_helpers.h"

namespace {

// The expected l_UserAgentList entries, in their stored order.
const std::vector<std::string> kUserAgents = {
    "Opera/8.5 (Windows NT 5.0; U; ja)",
    "Opera/8.5 (Windows NT 5.1; U; ja)",
    "Mozilla/4.0 (compatible; MSIE 4.0; Windows 95)",
    "Mozilla/4.0 (compatible; MSIE 5.0; Mac_PowerPC)",
    "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT 5.0)",
    "Mozilla/4.0 (compatible; MSIE 5.01; Windows NT 5.0)",
    "Mozilla/4.0 (compatible; MSIE 5.23; Mac_PowerPC)",
    "Mozilla/4.0 (compatible; MSIE 5.5; Windows 95)",
    "Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 4.0)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)",
    "Mozilla/5.0 (Windows; U; Win98; ja-JP; rv:1.7.12) Gecko/20050919 Firefox/1.0.7",
    "Mozilla/5.0 (Windows; U; Windows NT 5.0; ja-JP; rv:1.7.12) Gecko/20050919 Firefox/1.0.7",
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8) Gecko/20051107 Firefox/1.5",
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; ja; rv:1.8) Gecko/20051107 Firefox/1.5",
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; ja-JP; rv:1.7.3) Gecko/20040910",
    "Mozilla/5.0 (Windows; U; Windows NT 5.2; ja-JP; rv:1.7.10) Gecko/20050717 Firefox/1.0.6",
};

std::vector<std::string> List(std::string_view text, std::string_view key) {
  std::vector<std::string> list;
  SettingsText(std::string(text)).GetList(key, list);
  return list;
}

// Builds one list block; Block("l_AcceptList", {}) gives "l_AcceptList{\r\n}\r\n".
std::string Block(std::string_view key, const std::vector<std::string>& lines) {
  std::string out = std::string(key) + "{\r\n";
  for (const std::string& line : lines) out += line + "\r\n";
  return out + "}\r\n";
}

TEST(DefaultsTextsTest, MasterTextIsTheSingleDefaultProfile) {
  EXPECT_EQ(MasterDefaultsText(),
            "l_ini_list{\r\ndefault.ini/default\r\n}\r\n\r\nn_select_ini=0\r\n");
}

TEST(DefaultsTextsTest, ProfileTextHasTheExactLayout) {
  // The rules are read back from the text itself, so this test fixes only their layout; their
  // content is checked separately below.
  const std::vector<std::string> rules = List(ProfileDefaultsText(), "l_CM_Del");
  const std::string expected = Block("l_UserAgentList", kUserAgents) + "\r\n" +
                               "s_UserAgent=Mozilla/4.7 [ja] (Win98; I)\r\n\r\n" +
                               Block("l_AcceptList", {}) + "\r\n" +
                               Block("l_BanList", {"*.cgi", "*.asp", "*.pl", "*.php"}) + "\r\n" +
                               Block("l_CM_Del", rules) + "\r\n";
  EXPECT_EQ(ProfileDefaultsText(), expected);
}

TEST(DefaultsTextsTest, ProfileTextReadsBackAsTheDefaultValues) {
  const SettingsText text{std::string(ProfileDefaultsText())};
  std::string userAgent;
  text.GetString("s_UserAgent", userAgent, SettingsText::Form::Scalar);
  EXPECT_EQ(userAgent, "Mozilla/4.7 [ja] (Win98; I)");
  EXPECT_EQ(List(ProfileDefaultsText(), "l_UserAgentList"), kUserAgents);
  EXPECT_TRUE(List(ProfileDefaultsText(), "l_AcceptList").empty());
  EXPECT_EQ(List(ProfileDefaultsText(), "l_BanList"),
            (std::vector<std::string>{"*.cgi", "*.asp", "*.pl", "*.php"}));
}

TEST(DefaultsTextsTest, AdRulesAreNineteenSevenFieldRulesOfTheDocumentedKinds) {
  const std::vector<std::string> rules = List(ProfileDefaultsText(), "l_CM_Del");
  ASSERT_EQ(rules.size(), 19u);
  int beforeHtml = 0, afterHtml = 0, bothInComment = 0, commentToBody = 0, plain = 0;
  for (const std::string& rule : rules) {
    SCOPED_TRACE(rule);
    ASSERT_EQ(rule.back(), ';');  // written the way the rule editor writes
    std::string rest = rule;
    std::vector<std::string> f;
    // Each rule is split into seven fields with TakeField; an empty remainder afterwards means
    // there is no eighth field.
    for (int i = 0; i < 7; ++i) f.push_back(TakeField(rest));
    EXPECT_EQ(rest, "");
    EXPECT_FALSE(f[0].empty()) << "every rule is tied to one hosting service";
    for (int flag : {2, 4, 5, 6}) EXPECT_TRUE(f[flag] == "0" || f[flag] == "1");
    // f[5] and f[6] mark the two kinds that need no start or end text. All other rules must have
    // f[1] and f[3] and are classified by the flags f[2] and f[4].
    if (f[5] == "1") {
      ++beforeHtml;
    } else if (f[6] == "1") {
      ++afterHtml;
    } else {
      EXPECT_FALSE(f[1].empty());
      EXPECT_FALSE(f[3].empty());
      if (f[2] == "1" && f[4] == "1") ++bothInComment;
      if (f[2] == "1" && f[4] == "0" && f[3] == "</body>") ++commentToBody;
      if (f[2] == "0" && f[4] == "0") ++plain;
    }
  }
  // 2 + 1 + 10 + 1 + 5 = 19, so every rule falls into one counted kind, and none has f[2] = 0 with
  // f[4] = 1.
  EXPECT_EQ(beforeHtml, 2);
  EXPECT_EQ(afterHtml, 1);
  EXPECT_EQ(bothInComment, 10);
  EXPECT_EQ(commentToBody, 1);
  EXPECT_EQ(plain, 5);
}

TEST(DefaultsTextsTest, EveryLineEndsInCrLf) {
  for (std::string_view text : {MasterDefaultsText(), ProfileDefaultsText()}) {
    ASSERT_TRUE(text.ends_with("\r\n"));
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        // The i > 0 test keeps a '\n' at byte 0 from reading before the text.
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "at byte " << i;
      }
    }
  }
}

}  // namespace
