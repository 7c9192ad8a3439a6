/*
 * Draws the body, buttons and text lines of a small prompt and tells which button the mouse is
 * over. Drawing and hit test share the same rectangles, so the lit button is also the one that
 * answers.
 */
#include "client/windows/npc/yes_no_prompt.h"

#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/server_prompt_texts.h"

namespace yes_no_prompt {

void draw(const IDialogBox& window, bool buttons) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  draw_window_body(renderer, window.x, window.y, kWidth, kHeight, true);
  if (!buttons) return;
  for (const auto& [left, label] : {std::pair{kYesX, prompt_text::kYes}, std::pair{kNoX, prompt_text::kNo}}) {
    // The drawn rectangle is in screen coordinates, while is_mouse_in gets offsets from the
    // window's corner.
    draw_skin_button(renderer, {window.x + left, window.y + kButtonY, kButtonW, kButtonH}, label,
                     window.is_mouse_in(left, kButtonY, kButtonW, kButtonH), true, false);
  }
}

void draw_line(const IDialogBox& window, int dx, int dy, const char* text) {
  draw_text_at(window.x + dx, window.y + dy, text, qm::shared::render::rgba(0xFFE2DEDC));
}

// Looks at the mouse position only; whether there was a click is for the caller to know.
Answer answer_under_mouse(const IDialogBox& window) {
  if (window.is_mouse_in(kYesX, kButtonY, kButtonW, kButtonH)) return Answer::yes;
  if (window.is_mouse_in(kNoX, kButtonY, kButtonW, kButtonH)) return Answer::no;
  return Answer::none;
}

}  // namespace yes_no_prompt
