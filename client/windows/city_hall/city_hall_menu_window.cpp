/*
 * Shows a small fixed-size window with a close button and one button that leads to the coin shop.
 * Drawing and clicking each work out the button areas for themselves from the same constants and
 * the same close button helper, so a layout change must reach both through those. Positions inside
 * the window are relative to its top left corner; the window's own x and y are added only for
 * drawing.
 */
#include "client/windows/city_hall/city_hall_menu_window.h"

#include "client/render/backend.h"
#include "client/render/render_types.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"

namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 120;
constexpr float kHeaderHeight = 28.0f;

}  // namespace

DialogBox_CityHallMenu::DialogBox_CityHallMenu(CGame* owner)
    : IDialogBox(dialog_id::kCityHallMenu, owner) {
  // Centred on the logical screen size as it is at construction; nothing here moves the window if
  // that size changes later.
  const auto& screen = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>((screen.logical_width - kWidth) / 2),
           static_cast<std::int16_t>((screen.logical_height - kHeight) / 2), kWidth, kHeight);
}

void DialogBox_CityHallMenu::on_draw() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const qm::shared::render::IntRect close = window_close_button_rect(w, kHeaderHeight);
  // Subtracting the window's corner puts the mouse in the same coordinates as the close rectangle
  // and the store entry.
  const int mx = scaled_mouse_x() - x;
  const int my = scaled_mouse_y() - y;
  const bool close_hovered =
      mx >= close.x && mx < close.x + close.width && my >= close.y && my < close.y + close.height;
  draw_window_body(renderer, x, y, w, h, true);
  draw_window_header(renderer, x, y, w, "City Hall", close_hovered, kHeaderHeight, true, nullptr);
  // The far edges are excluded: the entry covers x 20 to 239 and y 40 to 65.
  const bool store_hovered = mx >= kStoreEntryX && mx < kStoreEntryX + kStoreEntryW &&
                             my >= kStoreEntryY && my < kStoreEntryY + kStoreEntryH;
  draw_skin_button(renderer, {x + kStoreEntryX, y + kStoreEntryY, kStoreEntryW, kStoreEntryH},
                   qm::client::frontend::store_tr("Oathmere Store"), store_hovered, true, false);
}

bool DialogBox_CityHallMenu::on_click() {
  const qm::shared::render::IntRect button = window_close_button_rect(w, kHeaderHeight);
  if (is_mouse_in(button.x, button.y, button.width, button.height)) {
    close();
  } else if (is_mouse_in(kStoreEntryX, kStoreEntryY, kStoreEntryW, kStoreEntryH)) {
    qm::client::frontend::store_play_sound(qm::client::frontend::kSoundClick);
    // The menu closes before the shop opens, so the two are not left open together by this click.
    close();
    qm::client::frontend::open_cash_shop(game);
  }
  // The click counts as handled wherever it lands in the window, even when it hits neither button.
  return true;
}
