// The launcher's text helpers: trimming, UTF conversion, JSON escaping and the
// minimal getters whose matching rules the page protocol depends on.
#include <gtest/gtest.h>

#include "launcher/text/text_utils.h"

namespace qm::launcher {
namespace {

TEST(TextUtils, TrimRemovesOnlyOuterBlanks) {
  EXPECT_EQ(trim("\t a b \r\n"), "a b");
  EXPECT_EQ(trim(" \t\r\n"), "");
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trim("x"), "x");
}

TEST(TextUtils, Utf8AndUtf16RoundTripAndReplaceBadSequences) {
  const std::string text = "a\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x80";  // a, e-acute, em dash, emoji
  const std::u16string wide = to_wide(text);
  EXPECT_EQ(wide, (std::u16string{u'a', 0x00e9, 0x2014, 0xd83d, 0xde00}));
  EXPECT_EQ(to_narrow(wide), text);
  EXPECT_EQ(to_wide(std::string("a\0b", 3)).size(), 3u);
  EXPECT_EQ(to_wide("\xff" "a"), (std::u16string{0xfffd, u'a'}));
  EXPECT_EQ(to_wide("\xc3"), (std::u16string{0xfffd}));  // cut short
  EXPECT_EQ(to_narrow(std::u16string{0xd800}), "\xef\xbf\xbd");
  EXPECT_EQ(ansi_to_wide(nullptr), u"");
  EXPECT_EQ(ansi_to_wide("ab"), u"ab");
}

TEST(TextUtils, JsonEscapeKeepsUtf8AndEscapesControls) {
  EXPECT_EQ(json_escape("\"\\\x01"), "\\\"\\\\\\u0001");
  EXPECT_EQ(json_escape("\b\t\n\f\r\x1f"), "\\b\\t\\n\\f\\r\\u001f");
  EXPECT_EQ(json_escape("\xc3\xa9/\x7f"), "\xc3\xa9/\x7f");
}

TEST(TextUtils, GettersFollowTheirMatchingRules) {
  struct Case {
    const char* json;
    const char* key;
    const char* expected;
  };
  const Case strings[] = {
      {R"({"cmd":"ready"})", "cmd", "ready"},
      {R"({"cmd":"ready"})", "cm", ""},
      {R"({"cmd" :  "ready"})", "cmd", "ready"},
      {R"({"cmd":"a\"b"})", "cmd", "a\"b"},
      {R"({"n":5,"m":"x"})", "n", "m"},
      {R"({"a":"cmd","cmd":"ready"})", "cmd", "ready"},
      {R"({"s":"\/\\\n\r\t\b\u00e9"})", "s", "/\\\n\r\tbu00e9"},
      {R"({"s":"open)", "s", "open"},
      {R"({"s":"x\)", "s", "x\\"},
  };
  for (const Case& c : strings) EXPECT_EQ(json_get_string(c.json, c.key), c.expected) << c.json;

  EXPECT_EQ(json_get_int(R"({"w": -640})", "w", 7), -640);
  EXPECT_EQ(json_get_int(R"({"w":"640"})", "w", 7), 7);
  EXPECT_EQ(json_get_int("{\"w\":\n640}", "w", 7), 7);
  EXPECT_EQ(json_get_int(R"({"w":12.7})", "w", 7), 12);
  EXPECT_EQ(json_get_int(R"({"w":1e3})", "w", 7), 1);
  EXPECT_EQ(json_get_int(R"({"x":1})", "w", 7), 7);

  EXPECT_TRUE(json_get_bool("{\"b\":\n true}", "b", false));
  EXPECT_FALSE(json_get_bool(R"({"b":false})", "b", true));
  EXPECT_TRUE(json_get_bool(R"({"b":"true"})", "b", true));
  EXPECT_FALSE(json_get_bool(R"({"b":"true"})", "b", false));
  EXPECT_TRUE(json_get_bool(R"({"b":truex})", "b", false));
  EXPECT_FALSE(json_get_bool(R"({"b":True})", "b", false));
  EXPECT_TRUE(json_get_bool(R"({"b":)", "b", true));
}

}  // namespace
}  // namespace qm::launcher
