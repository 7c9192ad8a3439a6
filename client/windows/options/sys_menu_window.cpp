/*
 * Draws a centred menu window and opens the window that belongs to the clicked button. on_draw and
 * on_click each test the mouse against the same constants, so a button has to be changed in both.
 * The store button works in and out of the game, while the other four are drawn and answer only in
 * game. A click closes the menu before it opens the next window.
 */
#include "client/windows/options/sys_menu_window.h"

#include "client/render/backend.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/ui/skin/skin_controls.h"
#include "client/render/render_types.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/dialog_box_movement_lab.h"
#include "client/windows/npc/server_prompt_texts.h"
#include "client/windows/social/dialog_box_feedback.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 360;
// Goes into the header drawing and into both close button rectangles; a different value in one
// place would part the drawn button from its click area.
constexpr float kHeaderHeight = 28.0f;

}  // namespace

// The place is worked out once, here, from the logical screen size: 800 x 600 gives the corner
// (240, 120).
DialogBox_SysMenu::DialogBox_SysMenu(CGame* owner) : IDialogBox(kSysMenuWindowId, owner) {
  const auto& screen = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>((screen.logical_width - kWidth) / 2),
           static_cast<std::int16_t>((screen.logical_height - kHeight) / 2), kWidth, kHeight);
}

void DialogBox_SysMenu::on_draw() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const qm::shared::render::IntRect close = window_close_button_rect(w, kHeaderHeight);
  // The button rectangles are offsets from the window's corner, so the mouse is made relative to
  // it too.
  const int mx = scaled_mouse_x() - x;
  const int my = scaled_mouse_y() - y;
  // The left and top edges count as inside, the right and bottom ones do not, so the area is
  // exactly the rectangle's width and height.
  const bool close_hovered =
      mx >= close.x && mx < close.x + close.width && my >= close.y && my < close.y + close.height;
  draw_window_body(renderer, x, y, w, h, true);
  draw_window_header(renderer, x, y, w, "Options", close_hovered, kHeaderHeight, true, nullptr);
  const bool store_hovered = mx >= kStoreButtonX && mx < kStoreButtonX + kStoreButtonW &&
                             my >= kStoreButtonY && my < kStoreButtonY + kStoreButtonH;
  draw_skin_button(renderer, {x + kStoreButtonX, y + kStoreButtonY, kStoreButtonW, kStoreButtonH},
                   qm::client::frontend::store_tr("Oathmere Store"), store_hovered, true, false);
  // Everything below needs a running game; on_click repeats this test for each of these buttons,
  // so that an undrawn one cannot be clicked.
  if (!in_game()) return;
  const bool enchant_hovered = mx >= kStoreButtonX && mx < kStoreButtonX + kStoreButtonW && my >= kEnchantButtonY &&
                               my < kEnchantButtonY + kStoreButtonH;
  draw_skin_button(renderer, {x + kStoreButtonX, y + kEnchantButtonY, kStoreButtonW, kStoreButtonH}, kEnchantLabel,
                   enchant_hovered, true, false);
  draw_skin_button(renderer, {x + kStoreButtonX, y + kMovementButtonY, kStoreButtonW, kStoreButtonH},
                   prompt_text::kMovementTitle,
                   is_mouse_in(kStoreButtonX, kMovementButtonY, kStoreButtonW, kStoreButtonH), true, false);
  draw_skin_button(renderer, {x + kStoreButtonX, y + kFeedbackButtonY, kStoreButtonW, kStoreButtonH}, kFeedbackLabel,
                   is_mouse_in(kStoreButtonX, kFeedbackButtonY, kStoreButtonW, kStoreButtonH), true, false);
  draw_skin_button(renderer, {x + kStoreButtonX, y + kEventsButtonY, kStoreButtonW, kStoreButtonH}, kEventsLabel,
                   is_mouse_in(kStoreButtonX, kEventsButtonY, kStoreButtonW, kStoreButtonH), true, false);
}

// Nothing happens on the press itself; the buttons act in on_click.
int DialogBox_SysMenu::on_press() { return -1; }

// The first rectangle that holds the mouse decides, with the close button tested first. A click
// beside all the buttons leaves the menu open and still returns true.
bool DialogBox_SysMenu::on_click() {
  const qm::shared::render::IntRect button = window_close_button_rect(w, kHeaderHeight);
  if (is_mouse_in(button.x, button.y, button.width, button.height)) {
    close();
  } else if (is_mouse_in(kStoreButtonX, kStoreButtonY, kStoreButtonW, kStoreButtonH)) {
    close();
    qm::client::frontend::open_cash_shop(game);
  } else if (in_game() && is_mouse_in(kStoreButtonX, kEnchantButtonY, kStoreButtonW, kStoreButtonH)) {
    close();
    enable_dialog(kEnchantWindowId, 0, 0, 0, nullptr);
  } else if (in_game() && is_mouse_in(kStoreButtonX, kMovementButtonY, kStoreButtonW, kStoreButtonH)) {
    close();
    enable_dialog(DialogBox_MovementLab::kId, 0, 0, 0, nullptr);
  } else if (in_game() && is_mouse_in(kStoreButtonX, kFeedbackButtonY, kStoreButtonW, kStoreButtonH)) {
    close();
    enable_dialog(DialogBox_Feedback::kId, 0, 0, 0, nullptr);
  } else if (in_game() && is_mouse_in(kStoreButtonX, kEventsButtonY, kStoreButtonW, kStoreButtonH)) {
    close();
    // Unlike the other windows, this one gets a page as its second argument, where they get 0.
    enable_dialog(kEventOfficerWindowId, kEventOfficerEventsPage, 0, 0, nullptr);
  }
  return true;
}
