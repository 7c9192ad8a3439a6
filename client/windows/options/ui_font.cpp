/*
 * Turns the saved font settings into a face, size and hinting flag, and pushes them to the default
 * text renderer. ui_font_choice computes the values without touching a renderer, and apply_ui_font
 * loads the face before setting size and hinting.
 */
#include "client/windows/options/ui_font.h"

#include <algorithm>

#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"

UiFontChoice ui_font_choice(int font_index, int font_size, bool alternate, bool cjk_font) {
  static constexpr const char* kNames[] = {"tahoma", "trebuc", "times", "msgothic", "mingliub"};
  const int index = font_index >= 0 && font_index < 5 ? font_index : 0;
  return {kNames[index], std::clamp(font_size, 10, 30), alternate && !cjk_font};
}

void apply_ui_font(int font_index, int font_size, bool alternate, bool cjk_font) {
  qm::shared::text::ITextRenderer* renderer = qm::shared::text::get_default_text_renderer();
  if (renderer == nullptr) return;
  const UiFontChoice choice = ui_font_choice(font_index, font_size, alternate, cjk_font);
  // With a CJK font the face is left alone, since loading one of these could lose the glyphs it
  // was chosen for; size and hinting still apply.
  if (!cjk_font && !renderer->load_font_by_name(choice.name)) renderer->load_font_by_name("tahoma");
  renderer->set_default_size(choice.size);
  renderer->set_hinting(choice.hinting);
}

