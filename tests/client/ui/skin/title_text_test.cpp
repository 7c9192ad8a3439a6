// Title capitals: ASCII and the two-byte Latin letters, with a lone "v" kept.
#include "client/ui/title_text.h"

#include <gtest/gtest.h>

#include "client/render/text/font_table.h"

namespace {

// Runs a table of UTF-8 strings through the title capitaliser. A "v" stays small only when it
// stands alone between spaces or string ends, so "v1" and "vv" are raised. Two-byte letters are
// judged by code point: C3 A9 is 3 * 64 + 41 = 233, which drops by 32 to 201. In the C4 and C5
// range a capital sits one below its small letter, but whether small letters are odd or even
// changes along the range, hence the pairs around 312 and 329.
TEST(UpperTitle, CapitalisesLettersButKeepsALoneV) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"v", "v"},
      {"1 v 1", "1 v 1"},
      {"v 2", "v 2"},
      {"team v", "TEAM v"},
      {"vault", "VAULT"},
      {"over", "OVER"},
      {"dev", "DEV"},
      {"v1", "V1"},
      {"vv", "VV"},
      {"V", "V"},
      {"\xC3\xA9", "\xC3\x89"},                   // 233 -> 201
      {"\xC3\xB7", "\xC3\xB7"},                   // 247 kept
      {"\xC3\xBF", "\xC3\xBF"},                   // 255 kept
      {"\xC3\xA0\xC3\xBE", "\xC3\x80\xC3\x9E"},   // 224, 254
      {"\xC3\x9F", "\xC3\x9F"},                   // 223 has no capital here
      {"\xC4\x81\xC4\x80", "\xC4\x80\xC4\x80"},   // 257 -> 256, 256 kept
      {"\xC4\xB7", "\xC4\xB6"},                   // 311 -> 310
      {"\xC4\xB8", "\xC4\xB8"},                   // 312 kept
      {"\xC4\xBA\xC4\xB9", "\xC4\xB9\xC4\xB9"},   // 314 -> 313, 313 kept
      {"\xC5\x88", "\xC5\x87"},                   // 328 -> 327
      {"\xC5\x89", "\xC5\x89"},                   // 329 kept
      {"\xC5\x8B", "\xC5\x8A"},                   // 331 -> 330
      {"\xC5\xB7", "\xC5\xB6"},                   // 375 -> 374
      {"\xC5\xBF", "\xC5\xBF"},                   // 383 kept
      {"\xC5\xBA\xC5\xBE", "\xC5\xB9\xC5\xBD"},   // 378 -> 377, 382 -> 381
      {"\xC3", "\xC3"},                           // cut sequence copied
      {"\xC3x", "\xC3X"},
      {"\xE2\x82\xAC v \xE2\x82\xAC", "\xE2\x82\xAC v \xE2\x82\xAC"},
  };
  for (const auto& c : cases) EXPECT_EQ(to_upper_title(c.in), c.out) << c.in;
}

// Ignores its input, so the expected text can only come from the translator, and its kept "v"
// shows that capitals are applied after translation.
const char* versus(const char*) { return "a v b"; }
const char* nothing(const char*) { return nullptr; }

TEST(UpperTitle, TranslatesFirstAndFallsBackToTheText) {
  qm::shared::text::set_text_translator(&versus);
  EXPECT_EQ(to_upper_title("anything"), "A v B");
  qm::shared::text::set_text_translator(&nothing);
  EXPECT_EQ(to_upper_title("close"), "CLOSE");
  // The translator is global; clearing it keeps later tests on the plain text.
  qm::shared::text::set_text_translator(nullptr);
}

}  // namespace
