// The bag's pointer handling: title buttons and the settings menu, edge
// resizing, picking items up, Ctrl equipping, item-on-item targets, dropping
// items in place (Shift: every item of the id) and taking worn items off.
#include <algorithm>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/bar_world_state.h"
#include "client/windows/items/bag/bag_texts.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/take_off.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint32_t kMovedItemMessage = 0x180ACE0A;
// The message holds the id in bytes 0 to 3, the slot in byte 6, x in bytes 7 and 8 and y in bytes
// 9 and 10, which makes 11. Bytes 4 and 5 stay zero.
constexpr std::size_t kMovedItemBytes = 11;
constexpr int kHeldItem = 2;
constexpr char kNoticeColour = 10;
constexpr int kAttuneWindow = 70;
constexpr int kGemSocketWindow = 71;
constexpr int kAmountPromptWindow = 17;
constexpr int kDropWindow = 4;
// Four rows of kMenuRowH: 4 * 22 = 88. A new row needs both this height and the row clamp in
// on_click changed.
constexpr int kMenuH = 88;
constexpr int kMenuRowH = 22;

// Without an input backend the key counts as released, so callers need no null check of their own.
bool ctrl_down() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_ctrl_down();
}

bool shift_down() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_shift_down();
}

}  // namespace

DialogBox_Inventory::DialogBox_Inventory(CGame* owner) : IDialogBox(kId, owner) { set_rect(540, 210, 225, 200); }

// Null before the game screen or its dialogs exist, and also when the dialog under this id is
// missing or of another class, since the cast is checked.
DialogBox_Inventory* inventory_window() {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->dialogs() == nullptr) return nullptr;
  return dynamic_cast<DialogBox_Inventory*>(screen->dialogs()->get_dialog(DialogBox_Inventory::kId));
}

// Takes scaled mouse coordinates, not window-relative ones, and counts all four borders as inside.
// At 225 by 200 the last column is x + 202 and the last row y + 159.
bool DialogBox_Inventory::in_bag_area(int mx, int my) const {
  return mx >= x + bag::kOriginX && mx <= x + w - 23 && my >= y + bag::kOriginY && my <= y + h - 41;
}

// The limits depend on the item's id and the window's size alone, so two items of one id share
// them. With no definition or no sprite the frame stays 0 by 0, and the limits are worked out for
// an empty picture.
bag::ItemLimits DialogBox_Inventory::limits_of(const CItem& item) const {
  const CItem* definition = game != nullptr ? game->get_item_config(item.id) : nullptr;
  int fw = 0, fh = 0, px = 0, py = 0;
  if (definition != nullptr) {
    const ItemDraw picture = game->get_item_draw(definition->display_id, 2, definition->gender == 2 ? 1 : 0);
    if (picture.sprite != nullptr) {
      const auto frame = picture.sprite->frame_rect(picture.frame);
      fw = frame.width;
      fh = frame.height;
      px = frame.pivot_x;
      py = frame.pivot_y;
    }
  }
  return bag::item_limits(fw, fh, px, py, w, h);
}

void DialogBox_Inventory::fit_items() {
  if (game == nullptr || game->player == nullptr) return;
  for (int slot = 0; slot < kSlots; ++slot) {
    CItem* item = game->player->inventory[static_cast<std::size_t>(slot)].get();
    auto& records = saved_positions[static_cast<std::size_t>(slot)];
    if (item == nullptr) {
      // An empty slot drops its records, so the next item to land there does not inherit positions
      // remembered for the previous one.
      records = {};
      continue;
    }
    const bag::ItemLimits limits = limits_of(*item);
    bag::fit_axis(item->x, records[0], limits.x);
    bag::fit_axis(item->y, records[1], limits.y);
  }
}

// The layout is filled with the current values before loading, so a field the loader leaves alone
// comes back unchanged.
void DialogBox_Inventory::read_layout() {
  BagLayout layout;
  layout.x = x;
  layout.y = y;
  layout.w = w;
  layout.h = h;
  layout.lock_window = lock_window;
  layout.title_at_bottom = title_at_bottom;
  layout.resize_enabled = resize_enabled;
  layout.custom_position_set = custom_position_set;
  layout.custom_x = custom_x;
  layout.custom_y = custom_y;
  load_bag_layout(layout_owner, layout);
  set_rect(layout.x, layout.y, layout.w, layout.h);
  lock_window = layout.lock_window;
  title_at_bottom = layout.title_at_bottom;
  resize_enabled = layout.resize_enabled;
  custom_position_set = layout.custom_position_set;
  custom_x = layout.custom_x;
  custom_y = layout.custom_y;
}

void DialogBox_Inventory::write_layout() const {
  if (layout_owner.empty()) return;
  // The values are matched to BagLayout's fields by position, so the order here has to follow the
  // order of that struct.
  BagLayout layout{x, y, w, h, lock_window, title_at_bottom, resize_enabled, custom_position_set, custom_x, custom_y};
  save_bag_layout(layout_owner, layout);
}

// Returns true when the click is used up. Position mode comes first and takes every click, then
// the title buttons, then the open menu.
bool DialogBox_Inventory::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (position_mode) {
    if (in_bag_area(mx, my)) {
      // The marker is kept relative to the bag's origin, so it stays valid when the window moves.
      // A single click moves only the marker; on_double_click is what stores it as the custom
      // position. A click outside the bag area leaves the mode with nothing stored.
      marker_x = static_cast<std::int16_t>(mx - x - bag::kOriginX);
      marker_y = static_cast<std::int16_t>(my - y - bag::kOriginY);
    } else {
      position_mode = false;
    }
    return true;
  }
  const int t = title_top();
  const bool title_rows = my >= y + t && my <= y + t + 16;
  // Both title buttons are measured from the right edge, so they follow a resize. At width 225
  // this one covers x + 205 to x + 221, and the drops button below covers x + 137 to x + 201.
  if (title_rows && mx >= x + w - 20 && mx <= x + w - 4) {
    menu_open = !menu_open;
    return true;
  }
  if (title_rows && mx >= x + w - 88 && mx <= x + w - 24) {
    if (manager != nullptr && manager->is_enabled(dialog_id::kItemDrops)) {
      disable_dialog(dialog_id::kItemDrops);
    } else {
      enable_dialog(dialog_id::kItemDrops, 0, 0, 0, nullptr);
    }
    return true;
  }
  if (!menu_open) return false;
  const int top = menu_top();
  if (mx >= x + w - 144 && mx <= x + w - 4 && my >= top && my <= top + kMenuH) {
    // The hit test includes the row at top + 88, where 88 / 22 gives 4; the clamp to 3 keeps that
    // last pixel on the fourth entry.
    switch (std::min((my - top) / kMenuRowH, 3)) {
      case 0:
        position_mode = true;
        // The marker starts on the stored position if there is one. Otherwise it starts near the
        // middle: at 225 by 200 that is (225 - 80) / 2 = 72 and (200 - 65) / 2 = 67.
        if (custom_position_set) {
          marker_x = custom_x;
          marker_y = custom_y;
        } else {
          marker_x = static_cast<std::int16_t>((w - 80) / 2);
          marker_y = static_cast<std::int16_t>((h - 65) / 2);
        }
        break;
      case 1: resize_enabled = !resize_enabled; break;
      case 2: title_at_bottom = !title_at_bottom; break;
      default: lock_window = !lock_window; break;
    }
    write_layout();
  }
  // While the menu is open, a click that misses the title buttons closes it and is used up, even
  // when it lands outside the menu.
  menu_open = false;
  return true;
}

// Carries on the resize that on_press began, reading the mouse button on each call. The layout is
// written once, when the button is up or the input is gone, not at every step.
void DialogBox_Inventory::on_update() {
  if (!resizing) return;
  const auto* input = qm::shared::render::get_input();
  if (input == nullptr || !input->is_mouse_down(0)) {
    resizing = false;
    write_layout();
    return;
  }
  // Distances are taken from the start of the drag and not from the previous call, so clamping at
  // a limit adds up no error as the mouse goes on moving.
  const int dx = scaled_mouse_x() - drag_start.mouse_x;
  const int dy = scaled_mouse_y() - drag_start.mouse_y;
  int nw = drag_start.w;
  int nh = drag_start.h;
  int nx = drag_start.x;
  int ny = drag_start.y;
  const int right_of_start = drag_start.x + drag_start.w;
  const int bottom_of_start = drag_start.y + drag_start.h;
  // resize_edges is a bit set: 1 left, 2 right, 4 top, 8 bottom. A corner sets one bit of each
  // pair, so both axes change together.
  if (resize_edges & 1) {
    nw = drag_start.w - dx;
    nx = drag_start.x + dx;
  } else if (resize_edges & 2) {
    nw = drag_start.w + dx;
  }
  if (resize_edges & 4) {
    nh = drag_start.h - dy;
    ny = drag_start.y + dy;
  } else if (resize_edges & 8) {
    nh = drag_start.h + dy;
  }
  // A left or top edge keeps the opposite edge still at either limit.
  nw = std::clamp(nw, bag::kMinWidth, bag::kMaxWidth);
  nh = std::clamp(nh, bag::kMinHeight, bag::kMaxHeight);
  // The position is worked out again from the clamped size. With x 540 and width 225 the right
  // edge is 765, so a width clamped to 300 gives x 465 however far the mouse went.
  if (resize_edges & 1) nx = right_of_start - nw;
  if (resize_edges & 4) ny = bottom_of_start - nh;
  set_rect(static_cast<std::int16_t>(nx), static_cast<std::int16_t>(ny), static_cast<std::int16_t>(nw),
           static_cast<std::int16_t>(nh));
  // The limits depend on the window's size, so the items have to be fitted again after set_rect,
  // not before it.
  fit_items();
}

// In position mode this stores the spot under the mouse and ends the mode; outside the bag area it
// only ends the mode. Otherwise it uses the item held by the cursor, unless an item was used a
// moment ago, in which case a notice appears and the click is used up.
bool DialogBox_Inventory::on_double_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (position_mode) {
    if (in_bag_area(mx, my)) {
      custom_x = marker_x = static_cast<std::int16_t>(mx - x - bag::kOriginX);
      custom_y = marker_y = static_cast<std::int16_t>(my - y - bag::kOriginY);
      custom_position_set = true;
      write_layout();
    }
    position_mode = false;
    return true;
  }
  Screen_OnGame* screen = get_game_screen();
  if (screen != nullptr && qm::hud::recent_flag_active(screen->item_use_pending, screen->item_use_time, qm::shared::get_time_ms())) {
    add_event_message(bag_text::kRecentUse, kNoticeColour, true);
    return true;
  }
  if (mouse_cursor::selected_type() == kHeldItem) return use_inventory_item(mouse_cursor::selected_id(), true);
  return false;
}

// Equips at most one item per equip position from the pile under the mouse. Picks are collected
// first and equipped afterwards, so equipping cannot disturb the walk over item_order. The caller
// must have checked game and player.
void DialogBox_Inventory::equip_all_under(int mx, int my) {
  struct Pick {
    int slot;
    int position;
  };
  std::vector<Pick> picks;
  const auto holds = [&](auto&& match) {
    return std::any_of(picks.begin(), picks.end(), [&](const Pick& p) { return match(p.position); });
  };
  const InventoryManager& rules = InventoryManager::instance();
  for (int entry = kSlots - 1; entry >= 0; --entry) {
    // The cast through an unsigned byte means a negative entry cannot become a negative index;
    // values past the last slot are dropped by the next test.
    const int slot = static_cast<std::uint8_t>(game->item_order[static_cast<std::size_t>(entry)]);
    if (slot >= kSlots || game->equipped[static_cast<std::size_t>(slot)] != 0 || rules.is_slot_locked(slot)) continue;
    ItemDraw picture;
    int px = 0, py = 0;
    if (!item_picture(slot, picture, px, py)) continue;
    const CItem* definition = game->get_item_config(game->player->inventory[static_cast<std::size_t>(slot)]->id);
    const int p = definition->equip_position;
    if (p == 0 || !bag::frame_contains(*picture.sprite, px, py, picture.frame, mx, my)) continue;
    // The walk runs from the end of item_order, so for each position the item nearest the end wins
    // and later finds are skipped.
    if (holds([p](int q) { return q == p; })) continue;
    // Position 13 excludes 1 to 5 and 12, and position 9 excludes 7 and 8. Each rule is tested in
    // both directions because either side may be found first: once 13 is picked a 3 is skipped,
    // and once 3 is picked a 13 is skipped.
    const bool armour = (p >= 1 && p <= 5) || p == 12;
    if (armour && holds([](int q) { return q == 13; })) continue;
    if ((p == 7 || p == 8) && holds([](int q) { return q == 9; })) continue;
    if (p == 9 && holds([](int q) { return q == 7 || q == 8; })) continue;
    if (p == 13 && holds([](int q) { return (q >= 1 && q <= 5) || q == 12; })) continue;
    picks.push_back({slot, p});
  }
  InventoryManager& manager_rules = InventoryManager::instance();
  // Positions 6, 10 and 11 are equipped before the others; within each pass the picks keep the
  // order they were found in.
  for (const Pick& pick : picks) {
    if (pick.position == 6 || pick.position == 10 || pick.position == 11) manager_rules.equip_item(pick.slot);
  }
  for (const Pick& pick : picks) {
    if (pick.position != 6 && pick.position != 10 && pick.position != 11) manager_rules.equip_item(pick.slot);
  }
}

// Returns -1 when a resize starts, 1 when an item takes the press and 0 when nothing here does.
// Edges are tested before items, so an item lying under an edge does not block the resize.
int DialogBox_Inventory::on_press() {
  if (game == nullptr || game->player == nullptr) return 0;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (resize_enabled) {
    const int edges = bag::edges_under(x, y, w, h, mx, my);
    if (edges != 0) {
      resize_edges = edges;
      resizing = true;
      drag_start = {static_cast<std::int16_t>(mx), static_cast<std::int16_t>(my), w, h, x, y};
      return -1;
    }
  }
  // While the amount prompt or the drop window is open, items cannot be picked up or targeted,
  // though an edge can still be dragged.
  if (manager != nullptr && (manager->is_enabled(kAmountPromptWindow) || manager->is_enabled(kDropWindow))) return 0;
  InventoryManager& rules = InventoryManager::instance();
  for (int entry = kSlots - 1; entry >= 0; --entry) {
    const int s = static_cast<std::uint8_t>(game->item_order[static_cast<std::size_t>(entry)]);
    if (s >= kSlots || game->equipped[static_cast<std::size_t>(s)] != 0 || rules.is_slot_locked(s)) continue;
    ItemDraw picture;
    int px = 0, py = 0;
    if (!item_picture(s, picture, px, py)) continue;
    if (!bag::ring_hit(*picture.sprite, px, py, picture.frame, mx, my)) continue;

    // Each path from here on returns, so the walk does not continue over an order this call may
    // have changed.
    rules.bring_to_front(false, s);
    Screen_OnGame* screen = get_game_screen();
    if (screen != nullptr && screen->awaiting_target != 0) {
      const int pending = screen->pending_target_value;
      // The waiting item may not be its own target. When it is pressed itself, or its slot is out
      // of range or empty, the press falls through to the normal pick-up and the wait stays on.
      const CItem* held = pending >= 0 && pending < kSlots && pending != s
                              ? game->player->inventory[static_cast<std::size_t>(pending)].get()
                              : nullptr;
      const CItem* held_definition = held != nullptr ? game->get_item_config(held->id) : nullptr;
      if (held_definition != nullptr && held_definition->use_kind == 2) {
        const int effect = held_definition->effect_type;
        // Effects 37, 39 and 40 open a window with the waiting slot and the target slot, 40
        // differing from 39 by a flag of 1. Other effects go straight to use_pending_target.
        if (effect == 37) {
          enable_dialog(kAttuneWindow, pending, s, 0, nullptr);
        } else if (effect == 39 || effect == 40) {
          enable_dialog(kGemSocketWindow, pending, s, effect == 40 ? 1 : 0, nullptr);
        } else {
          game->use_pending_target(0, 0, s);
        }
        screen->awaiting_target = 0;
        return 1;
      }
    }
    if (!ctrl_down()) {
      // The cursor keeps the offset between mouse and picture. on_item_drop subtracts it again, so
      // the item lands where its picture was shown rather than jumping to the mouse.
      mouse_cursor::select(kHeldItem, s, mx - px, my - py);
      return 1;
    }
    equip_all_under(mx, my);
    return 1;
  }
  return 0;
}

bool DialogBox_Inventory::take_off(int slot, const CItem& definition) {
  CPlayer& player = *game->player;
  const CItem& item = *player.inventory[static_cast<std::size_t>(slot)];
  // Ids 1108 to 1111 map to entries 0 to 3 of accessory_bonuses, so 1110 clears entry 2. The id
  // range has to be tested before the subtraction is used as an index.
  if (definition.type == 2 && definition.equip_position > 10 && item.id >= 1108 && item.id <= 1111) {
    game->accessory_bonuses[static_cast<std::size_t>(item.id - 1108)] = 0;
  }
  take_off_worn_item(*this, slot, definition.equip_position, definition.equip_position);
  return true;
}

bool DialogBox_Inventory::on_item_drop() {
  if (game == nullptr || game->player == nullptr) return false;
  CPlayer& player = *game->player;
  // The action is read as a signed byte, so a low byte of 128 or more counts as negative and
  // refuses the drop.
  if (static_cast<std::int8_t>(player.action) < 0) return false;
  if (mouse_cursor::selected_type() != kHeldItem) return false;
  const int slot = mouse_cursor::selected_id();
  if (slot < 0 || slot >= kSlots) return false;
  CItem* item = player.inventory[static_cast<std::size_t>(slot)].get();
  if (item == nullptr) return false;
  const bool worn = game->equipped[static_cast<std::size_t>(slot)] != 0;
  Screen_OnGame* screen = get_game_screen();
  // During a skill only worn items are refused; an item that is not worn can still be moved within
  // the bag.
  if (screen != nullptr && screen->skill_in_use != 0 && worn) {
    add_event_message(bag_text::kSkillKeepsEquipment, kNoticeColour, true);
    return false;
  }
  if (InventoryManager::instance().check_slot_in_use(slot)) return false;

  const bag::ItemLimits limits = limits_of(*item);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Window position, grab offset and bag origin are taken off the mouse position before clamping,
  // so the stored position is relative to the bag, and a drop outside it ends at the nearest
  // limit.
  const auto nx = static_cast<std::int16_t>(
      std::clamp(mx - x - mouse_cursor::grab_dx() - bag::kOriginX, limits.x.lo, limits.x.hi));
  const auto ny = static_cast<std::int16_t>(
      std::clamp(my - y - mouse_cursor::grab_dy() - bag::kOriginY, limits.y.lo, limits.y.hi));
  const auto place = [&](int s) {
    CItem* moved = player.inventory[static_cast<std::size_t>(s)].get();
    moved->x = nx;
    moved->y = ny;
    // Clearing the record forgets the position remembered before this drop, so later fitting
    // starts from the new one.
    saved_positions[static_cast<std::size_t>(s)] = {};
  };
  const auto tell_server = [&](int s) {
    std::uint8_t message[kMovedItemBytes] = {};
    qm::shared::net::put_u32(message, kMovedItemMessage);
    message[6] = static_cast<std::uint8_t>(s);
    qm::shared::net::put_u16(message + 7, static_cast<std::uint16_t>(nx));
    qm::shared::net::put_u16(message + 9, static_cast<std::uint16_t>(ny));
    send_message(message, sizeof message, false);
  };
  place(slot);
  if (shift_down()) {
    // The dropped item matches its own id, so it is reported by this loop and not separately. One
    // clamped position suits all of them because items of one id share the same limits.
    const std::int16_t id = item->id;
    for (int entry = kSlots - 1; entry >= 0; --entry) {
      const int s = static_cast<std::uint8_t>(game->item_order[static_cast<std::size_t>(entry)]);
      if (s >= kSlots) continue;
      const CItem* other = player.inventory[static_cast<std::size_t>(s)].get();
      if (other == nullptr || other->id != id) continue;
      place(s);
      tell_server(s);
    }
  } else {
    tell_server(slot);
  }
  // A worn item gets its bag position first and is then taken off. If its definition is missing
  // the result is false, although the position has already been set.
  if (!worn) return true;
  const CItem* definition = game->get_item_config(item->id);
  if (definition == nullptr) return false;
  return take_off(slot, *definition);
}
