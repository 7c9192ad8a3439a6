// The interface-language hook and the interface font choice.
#include <gtest/gtest.h>

#include "client/render/text/font_table.h"
#include "client/render/text/utf8_text.h"
#include "client/windows/options/ui_font.h"
#include "client/windows/options/ui_language.h"

namespace {

TEST(UiFont, ChoiceByIndexSizeAndScript) {
  // Sizes are held between 10 and 30, so 9 becomes 10 and 31 becomes 30. Hinting follows
  // `alternate` except for a CJK script, where it stays off. An index outside the list, 5 or -1,
  // falls back to tahoma.
  const struct {
    int index, size;
    bool alternate, cjk;
    const char* name;
    int want_size;
    bool hinting;
  } cases[] = {
      {0, 15, true, false, "tahoma", 15, true},  {1, 9, false, false, "trebuc", 10, false},
      {2, 31, true, false, "times", 30, true},   {3, 12, false, false, "msgothic", 12, false},
      {4, 12, true, true, "mingliub", 12, false}, {5, 12, false, false, "tahoma", 12, false},
      {-1, 12, false, false, "tahoma", 12, false},
  };
  for (const auto& c : cases) {
    const UiFontChoice choice = ui_font_choice(c.index, c.size, c.alternate, c.cjk);
    EXPECT_STREQ(choice.name, c.name) << c.index;
    EXPECT_EQ(choice.size, c.want_size) << c.index;
    EXPECT_EQ(choice.hinting, c.hinting) << c.index;
  }
}

TEST(UiLanguage, TranslatesKnownTextsAndKeepsTheRest) {
  load_language_table(0);
  EXPECT_STREQ(translate_ui_text("Options"), "Options");
  EXPECT_EQ(translate_ui_text(nullptr), nullptr);
  // Puts in a table directly, so the test does not depend on what a language's own table holds.
  replace_language_table({{"Options", "Opciones"}});
  EXPECT_STREQ(translate_ui_text("Options"), "Opciones");
  EXPECT_STREQ(translate_ui_text("Quit"), "Quit");

  // Through the hook the renderers see the translation; a language change
  // empties their converted texts so the next draw translates again.
  qm::shared::text::set_text_translator(translate_ui_text);
  EXPECT_EQ(qm::shared::text::get_text_utf32("Options"), U"Opciones");
  load_language_table(1);
  // Without the emptied cache the next lookup would still return the converted "Opciones".
  EXPECT_EQ(qm::shared::text::text_cache_size(), 0u);
  EXPECT_EQ(current_language(), 1);
  EXPECT_EQ(qm::shared::text::get_text_utf32("Options"), U"Options");
  // The translator is a process-wide hook. It is removed before the cache is cleared, so no text
  // converted through it is left for later tests.
  qm::shared::text::set_text_translator(nullptr);
  qm::shared::text::clear_text_cache();
}

}  // namespace
