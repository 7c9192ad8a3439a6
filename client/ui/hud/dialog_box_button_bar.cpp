/*
 * Links the action bar's window to the functions that place, hit-test and draw the bar. The
 * pointer callbacks fetch the shared host, act only while the bar is active and a player exists,
 * and pass on the scaled mouse position. Nothing about the placement is kept between calls: each
 * hit test works on a bar placed anew. A drag starts in on_press, which records the slot in
 * mouse_cursor, and on_item_drop reads the held item back from there.
 */
#include "client/ui/hud/dialog_box_button_bar.h"

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/bar_piece_draw.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_draw.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/world/commands/mouse_cursor.h"

namespace qm::hud {

namespace {
// Selection types of mouse_cursor: with kHeldItem the selected id is an inventory entry, with
// kHeldSlot it is the index of a bar slot.
constexpr int kHeldItem = 2;
constexpr int kHeldSlot = 4;
}

bool button_bar_contains(const ButtonBarHost& host, int px, int py) {
  if (!bar_active(host) || !host.has_player()) return false;
  const BarPlacement place = place_bar(host);
  const float x = static_cast<float>(px);
  const float y = static_cast<float>(py);
  // A point that hits no slot or button can still belong to the bar through its frame.
  if (bar_hit_test(host, place, x, y).kind != kBarNothing) return true;
  return bar_frame_hit(place, x, y);
}

// Does not test whether the bar is active or a player exists; on_press does that before calling.
// An empty slot cannot be picked up.
bool button_bar_press(const ButtonBarHost& host, int px, int py) {
  const BarPlacement place = place_bar(host);
  const BarHit hit = bar_hit_test(host, place, static_cast<float>(px), static_cast<float>(py));
  if (hit.kind != kBarSlot || bar_slot_entry(hit.index).kind == HotbarSlot::kEmpty) return false;
  const BarPoint& at = place.layout->slots[static_cast<std::size_t>(hit.index)];
  // The last two values are the pointer's offset from the slot's point on screen: with the slot at
  // x 400 and the pointer at 412, it is 12.
  mouse_cursor::select(kHeldSlot, hit.index, px - static_cast<int>(place.screen_x(at.x)),
                       py - static_cast<int>(place.screen_y(at.y)));
  return true;
}

void button_bar_right_click(ButtonBarHost& host, int px, int py) {
  const BarHit hit = bar_hit_test(host, place_bar(host), static_cast<float>(px), static_cast<float>(py));
  if (hit.kind == kBarSlot) {
    clear_hotbar_slot(hit.index);
  } else if (hit.kind == kBarButton && hit.index == 6) {
    host.toggle_mount_window();
  }
}

void button_bar_item_drop(const ButtonBarHost& host, int entry, int px, int py) {
  const BarHit hit = bar_hit_test(host, place_bar(host), static_cast<float>(px), static_cast<float>(py));
  if (hit.kind == kBarSlot) set_hotbar_item(hit.index, host.inventory_item(entry));
}

}  // namespace qm::hud

using namespace qm::hud;

DialogBox_ButtonBar::DialogBox_ButtonBar(CGame* game) : IDialogBox(kButtonBarWindowId, game) {
  // Right clicks clear slots here, so they must not close the window.
  close_on_right_click = false;
  set_button_bar_game(game);
  set_slot_item_icon_drawer(&draw_game_item_icon);
}

void DialogBox_ButtonBar::on_draw() {
  if (game == nullptr || game->renderer == nullptr) return;
  set_button_bar_game(game);
  ButtonBarHost& host = button_bar_host();
  if (host.has_player()) hotbar_layout(host.vitals().name);
  BarFrameInput in;
  in.mouse_x = static_cast<float>(scaled_mouse_x());
  in.mouse_y = static_cast<float>(scaled_mouse_y());
  in.now = qm::shared::get_time_ms();
  const auto* input = qm::shared::render::get_input();
  in.alt_held = input != nullptr && input->is_alt_down();
  in.held_type = mouse_cursor::selected_type();
  in.held_id = mouse_cursor::selected_id();
  in.press_state = mouse_cursor::press_state();
  int rect[4] = {0, 0, 0, 0};
  // The window's rectangle follows what was drawn. When drawing reports false, the rectangle of an
  // earlier frame stays.
  if (draw_button_bar(*game->renderer, host, in, default_bar_output(), rect)) {
    set_rect(static_cast<std::int16_t>(rect[0]), static_cast<std::int16_t>(rect[1]),
             static_cast<std::int16_t>(rect[2]), static_cast<std::int16_t>(rect[3]));
  }
}

bool DialogBox_ButtonBar::on_click() {
  ButtonBarHost& host = button_bar_host();
  if (bar_active(host) && host.has_player()) {
    bar_click(host, static_cast<float>(scaled_mouse_x()), static_cast<float>(scaled_mouse_y()),
              qm::shared::get_time_ms());
  }
  // The click counts as handled even when the bar did nothing with it.
  return true;
}

bool DialogBox_ButtonBar::on_right_click() {
  ButtonBarHost& host = button_bar_host();
  if (bar_active(host) && host.has_player()) button_bar_right_click(host, scaled_mouse_x(), scaled_mouse_y());
  return true;
}

int DialogBox_ButtonBar::on_press() {
  const ButtonBarHost& host = button_bar_host();
  if (!bar_active(host) || !host.has_player()) return 0;
  return button_bar_press(host, scaled_mouse_x(), scaled_mouse_y()) ? 1 : 0;
}

bool DialogBox_ButtonBar::on_item_drop() {
  const ButtonBarHost& host = button_bar_host();
  // Other held types, such as a dragged slot, are left alone; the selected id is an inventory
  // entry only for kHeldItem.
  if (bar_active(host) && host.has_player() && mouse_cursor::selected_type() == kHeldItem) {
    button_bar_item_drop(host, mouse_cursor::selected_id(), scaled_mouse_x(), scaled_mouse_y());
  }
  return true;
}

bool DialogBox_ButtonBar::contains(int px, int py) const { return button_bar_contains(button_bar_host(), px, py); }
