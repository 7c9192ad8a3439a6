/*
 * Checks the small helpers behind the chat windows: filling fields in a format string, finding
 * where a sender's name ends, looking up sprites, fading drawing for a scope and cutting text to a
 * width. The first two are tables of input and expected result. The last two change global state,
 * the UI opacity and renderer slot 3, so those tests end by setting it back for whatever runs next
 * in the process.
 */
#include "client/windows/chat/window_helpers.h"

#include "client/windows/chat/format_short.h"

#include <gtest/gtest.h>

#include <string>

#include "client/render/color_rules.h"
#include "client/render/text/font_table.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/windows/fake_chat_font.h"

namespace {

TEST(FormatFields, FillsEachFieldWithTheNextValue) {
  // Some rows hide a rule. 2.25 is exact in binary, so one decimal is a tie and rounds to the even
  // digit, 2.2. In "{{{}}}" the outer pairs become single braces around the value. Inserted text
  // is not scanned again for fields.
  const struct {
    const char* name;
    std::string got;
    std::string want;
  } cases[] = {
      {"plain", format_short("+{}%", 12), "+12%"},
      {"negative", format_short("{} HP", -5), "-5 HP"},
      {"two digits", format_fields("{:02}:{:02}", {7, 45}), "07:45"},
      {"one decimal", format_fields("{:.1f}s", {2.25}), "2.2s"},
      {"two decimals", format_fields("{:.2f} stone", {1.5}), "1.50 stone"},
      {"a number with decimals", format_short("{:.1f}", 3), "3.0"},
      {"text value", format_fields("Hello {}!", {"Ann"}), "Hello Ann!"},
      {"a value is never a format", format_fields("{}", {"{} %s %n"}), "{} %s %n"},
      {"no value left keeps the field", format_fields("{} and {}", {1}), "1 and {}"},
      {"extra values are unused", format_fields("none", {1, 2}), "none"},
      {"literal braces", format_fields("{{{}}}", {5}), "{5}"},
      {"unclosed field", format_fields("odd {", {5}), "odd {"},
      {"an unknown field form stays", format_fields("{:x}", {5}), "{:x}"},
      {"big unsigned", format_fields("{}", {18446744073709551615ULL}), "18446744073709551615"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(SenderName, FindsTheColonAfterTheName) {
  // The result is the colon's byte offset, with 0 for no name. In "Ann:smile:x: hi" the colons at
  // 3 and 9 are passed over for the one at 11.
  const struct {
    const char* text;
    int length;
  } cases[] = {
      {"Ann: hello", 3},     {":smile: hi there", 0}, {" Ann: hi", 0},      {"no colon here", 0},
      {":", 0},              {"", 0},                  {"Ann:smile:x: hi", 11}, {"Ann::", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(sender_name_length(c.text), c.length) << c.text;
  EXPECT_EQ(sender_name_length(std::string(100, 'a') + ": hi"), 0) << "only 96 bytes are scanned";
}

TEST(SpriteCache, AbsentKeysGiveNullAndInsertNothing) {
  SpriteCache cache;
  // Just a non-null address to compare; no sprite exists behind it.
  auto* sprite = reinterpret_cast<qm::shared::sprite::ISprite*>(&cache);
  cache[90] = sprite;
  EXPECT_EQ(find_sprite_in_cache(cache, 90), sprite);
  EXPECT_EQ(find_sprite_in_cache(cache, 18500), nullptr);
  EXPECT_EQ(cache.size(), 1u);
}

TEST(DrawAlpha, TheGuardRestoresOnEveryWayOut) {
  qm::shared::render::ui_opacity = 0.5f;
  try {
    // The guard multiplies: 0.5 * 0.5 = 0.25. The throw unwinds it before the handler runs.
    const ScopedDrawAlpha faded(0.5f);
    EXPECT_FLOAT_EQ(qm::shared::render::ui_opacity, 0.25f);
    throw 1;
  } catch (int) {
  }
  EXPECT_FLOAT_EQ(qm::shared::render::ui_opacity, 0.5f);
  EXPECT_FLOAT_EQ(restore_draw_alpha(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(qm::shared::render::ui_opacity, 1.0f);
}

TEST(FitTextPrefix, NeverSplitsACharacter) {
  qm::test::SettingsTestHome home;
  qm::test::FakeChatFont font(6);
  auto* saved = qm::shared::text::get_text_renderer(3);
  qm::shared::text::set_text_renderer(3, &font);
  EXPECT_EQ(fit_text_prefix(-4, "hello", 30), 5);
  EXPECT_EQ(fit_text_prefix(-4, "hello", 29), 4);
  EXPECT_EQ(fit_text_prefix(-4, "h", 5), 0) << "one character too wide";
  // Six bytes of two-byte letters: the cut lands between letters.
  EXPECT_EQ(fit_text_prefix(-4, "\xC3\xA9\xC3\xA9\xC3\xA9", 20), 2);
  EXPECT_EQ(fit_text_prefix(-4, "\xC3\xA9\xC3\xA9\xC3\xA9", 25), 4);
  EXPECT_EQ(font.sizes.front(), 11) << "the chat size";
  // The fake font is a local, so leaving it in the slot would dangle. The checks above are
  // EXPECTs, so a failure still gets here.
  qm::shared::text::set_text_renderer(3, saved);
}

}  // namespace
