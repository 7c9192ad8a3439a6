// Texts translated whole before their "{}" places are filled.
#include "client/windows/chat/format_translated.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/render/text/font_table.h"

namespace {

namespace text = qm::shared::text;

// Matches templates by content and gives the three kinds of answer the rows below need: a
// translation, null, and the same text handed back. The "{1}" in the first translation must come
// out as plain text, since just an exact "{}" takes a value.
const char* test_translator(const char* in) {
  if (std::strcmp(in, "Teleport to {} for {}?") == 0) return "Por {1} {} te lleva: {}";
  if (std::strcmp(in, "{} × {} tiles") == 0) return "{} × {} casillas";
  if (std::strcmp(in, "untranslated {}") == 0) return nullptr;
  return in;
}

class FormatTranslated : public ::testing::Test {
 protected:
  void SetUp() override { text::set_text_translator(&test_translator); }
  // The hook is process-wide, so it is taken out again before another test runs.
  void TearDown() override { text::set_text_translator(nullptr); }
};

TEST_F(FormatTranslated, FillsTheTranslatedPlacesInCallOrder) {
  struct Case {
    const char* name;
    std::string got;
    const char* expected;
  };
  // In the "no refill" row the first value is itself "{}"; the search goes on behind it, so "b"
  // lands in the second place.
  const Case cases[] = {
      // The translation moved the places: the first "{}" it has takes the first value.
      {"swapped places", format_translated("Teleport to {} for {}?", "Ciudad", "500 oro"),
       "Por {1} Ciudad te lleva: 500 oro"},
      {"two integers", format_translated("{} × {} tiles", 128, 96), "128 × 96 casillas"},
      {"no refill inside a value", format_translated("[{}] [{}]", "{}", "b"), "[{}] [b]"},
      {"extra values dropped", format_translated("only {}", 1, 2, 3), "only 1"},
      {"extra places kept", format_translated("{} and {} and {}", "a"), "a and {} and {}"},
      {"hook gives nothing", format_translated("untranslated {}", -7), "untranslated -7"},
      {"no values", format_translated("plain {}"), "plain {}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}

TEST(FormatTranslatedNoHook, FillsTheTemplateItself) {
  // Cleared here too, so the result does not depend on which test ran before.
  text::set_text_translator(nullptr);
  EXPECT_EQ(format_translated("{} × {} tiles", 3, 4), "3 × 4 tiles");
}

}  // namespace
