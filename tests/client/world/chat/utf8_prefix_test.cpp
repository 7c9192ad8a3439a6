/*
 * Checks at a limit of 127 bytes that a cut falling inside a multi-byte character moves back to
 * that character's start, so the result can be shorter than the limit.
 */
#include "client/world/chat/utf8_prefix.h"

#include <gtest/gtest.h>

#include <string>


namespace {

TEST(Utf8Prefix, NeverSplitsASequence) {
  // These lengths put the cut inside or right behind a character: 126 + 2 = 128 passes the limit,
  // so the two-byte character goes entirely, while 125 + 2 = 127 just fits.
  const std::string a125(125, 'a');
  const std::string a126(126, 'a');
  const std::string e_acute = "\xC3\xA9";
  const std::string euro = "\xE2\x82\xAC";
  const std::string grin = "\xF0\x9F\x98\x80";
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"short", "hello", "hello"},
      {"ascii cut", std::string(200, 'x'), std::string(127, 'x')},
      {"two bytes ending at 127", a125 + e_acute, a125 + e_acute},
      {"two bytes straddling", a126 + e_acute, a126},
      {"three bytes straddling", a125 + euro, a125},
      {"three bytes ending at 127", std::string(124, 'a') + euro + "b", std::string(124, 'a') + euro},
      {"four bytes straddling", a125 + grin, a125},
      {"four bytes after the cut", std::string(127, 'a') + grin, std::string(127, 'a')},
      {"only continuation bytes", std::string(200, '\x80'), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(utf8_prefix(c.text, 127)), c.expected) << c.name;
  }
}

}  // namespace
