// The change-password overlay's picture.
#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/frontend/change_password.h"
#include "client/windows/chat/text_input_manager.h"

using cc::Rgba;

namespace {

const Rgba kGold{255, 215, 80, 235};

// The lower half takes r.h - upper, so an odd height leaves no gap: 25 pixels split into 12 and
// 13.
void draw_dialog_button(const cc::rectangle& r, const char* label, bool primary, bool enabled,
                        bool hovered) {
  // A disabled button stays unlit under the pointer, so hover never suggests that a click would
  // work.
  const bool lit = hovered && enabled;
  const int upper = r.h / 2;
  cc::fill(r.x, r.y, r.w, upper, lit ? Rgba{80, 55, 18, 190} : Rgba{40, 30, 12, 130});
  cc::fill(r.x, r.y + upper, r.w, r.h - upper, lit ? Rgba{50, 35, 10, 215} : Rgba{20, 15, 6, 165});
  cc::outline(r.x, r.y, r.w, r.h, lit ? Rgba{110, 85, 45, 255} : Rgba{80, 60, 30, 200});
  // The highlight sits one pixel inside the outline so that the translucent gold does not tint the
  // border.
  if (primary) cc::fill(r.x + 1, r.y + 1, r.w - 2, 1, Rgba{255, 215, 80, 80});
  const Rgba colour = lit ? Rgba{255, 215, 80, 255}
                          : enabled ? Rgba{255, 255, 255, 255} : Rgba{180, 170, 150, 220};
  cc::text_in(-1, r.x, r.y + 4, r.w, r.h - 4, label, colour, 14, 1 | 4, 5);
}

}  // namespace

// The origin is not needed: each callback asks its control for its screen rectangle at draw time,
// so the picture follows the control. The callbacks keep raw pointers to the overlay and the
// control, and must not run after either is gone.
void Overlay_ChangePassword::install_draw_functions(int, int) {
  for (int id : {kCurrentId, kNewId, kConfirmId}) {
    auto* box = dynamic_cast<cc::textbox*>(panel.find_control(id));
    // An id that is absent, or belongs to another kind of control, is skipped and the other boxes
    // still get their callback.
    if (box == nullptr) continue;
    box->set_on_draw([this, box](const cc::control&) {
      const cc::rectangle r = box->screen_rect();
      cc::fill(r.x, r.y, r.w, r.h, Rgba{0, 0, 0, 115});
      // An invalid entry outranks focus, so a box being typed in can be red. An empty box is not
      // marked, which keeps a freshly opened dialog free of red edges.
      const Rgba edge = (!box->text().empty() && !box->is_valid()) ? Rgba{240, 100, 100, 200}
                        : box->is_focused()                         ? Rgba{110, 85, 45, 255}
                                                                    : Rgba{255, 255, 255, 46};
      cc::outline(r.x, r.y, r.w, r.h, edge);
      qm::shared::text::TextStyle style;
      style.size = 16;
      style.effect = 3;
      qm::shared::text::TextStyle second = style;
      second.color = Rgba{240, 100, 100, 200};
      text_input_manager::draw_input(*box, panel.clock_ms(), style, second, "", 0, 0, true, false,
                                     false, 0, false, 0);
    });
  }
  for (int id : {kChangeId, kCancelId}) {
    auto* button = dynamic_cast<cc::button*>(panel.find_control(id));
    if (button == nullptr) continue;
    button->set_on_draw([this, button, id](const cc::control&) {
      const bool primary = id == kChangeId;
      // Cancel is always enabled. For Change, change_enabled() is asked on each draw, so the look
      // follows the boxes without a separate refresh.
      draw_dialog_button(button->screen_rect(), primary ? "Change" : "Cancel", primary,
                         !primary || change_enabled(), button->is_hovered());
    });
  }
}

void Overlay_ChangePassword::on_render() {
  const auto& layout = qm::shared::render::get_screen_layout();
  // Centres the 300 by 320 dialog in logical pixels: a logical width of 1280 gives x0 = 490.
  // Everything below is placed relative to this corner.
  const int x0 = (layout.logical_width - 300) / 2;
  const int y0 = (layout.logical_height - 320) / 2;
  cc::fill(0, 0, layout.logical_width, layout.logical_height, Rgba{0, 0, 0, 90});
  cc::fill(x0, y0, 300, 320, Rgba{8, 12, 22, 140});
  cc::outline(x0, y0, 300, 320, Rgba{80, 60, 30, 200});
  cc::text_in(-1, x0, y0 + 14, 300, 22, "Change Password", Rgba{255, 255, 255, 255}, 19, 1 | 4, 5);
  cc::text_in(0, x0, y0 + 36, 300, 14, "OATHMERE", Rgba{255, 215, 80, 215}, 11, 1 | 4);

  cc::fill(x0 + 18, y0 + 58, 264, 24, Rgba{40, 60, 30, 90});
  cc::fill(x0 + 18, y0 + 58, 2, 24, Rgba{120, 180, 80, 220});
  cc::text_at(0, x0 + 28, y0 + 64, "ACCOUNT", kGold, 10);
  const std::string& account = game->m_account_name;
  cc::text_in(0, x0 + 88, y0 + 58, 184, 24, account.empty() ? "(none)" : account.c_str(),
              Rgba{180, 220, 180, 255}, 14, 4);

  cc::text_at(0, x0 + 18, y0 + 96, "CURRENT PASSWORD", kGold, 9);
  cc::text_at(0, x0 + 18, y0 + 136, "NEW PASSWORD", kGold, 9);
  cc::text_at(0, x0 + 18, y0 + 176, "CONFIRM", kGold, 9);

  // The error and the hints share one 264 by 32 strip, so a message replaces the rules and nothing
  // else moves.
  if (!error_text.empty()) {
    cc::fill(x0 + 18, y0 + 220, 264, 32, Rgba{120, 30, 30, 60});
    cc::fill(x0 + 18, y0 + 220, 2, 32, Rgba{240, 100, 100, 215});
    cc::text_in(0, x0 + 26, y0 + 220, 252, 32, error_text.c_str(), Rgba{240, 100, 100, 215}, 11,
                4, 3);
  } else {
    cc::fill(x0 + 18, y0 + 220, 264, 32, Rgba{0, 0, 0, 60});
    cc::fill(x0 + 18, y0 + 220, 2, 32, Rgba{80, 60, 30, 200});
    cc::text_at(0, x0 + 26, y0 + 224, "Min 8 characters.", Rgba{180, 180, 190, 200}, 10, 3);
    cc::text_at(0, x0 + 26, y0 + 237, "Must differ from current password.",
                Rgba{180, 180, 190, 200}, 10, 3);
  }
  // The controls come after the backdrop; drawn earlier, they would be darkened by its translucent
  // fills.
  panel.draw();
  game->draw_version_status();
}
