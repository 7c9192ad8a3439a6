// The enchanting window in the running game screen, opened through the
// game's own window manager: equipment definitions with stats, carried items
// built like the item list's, and taps and drags given through the game's
// input handling as a player's hand gives them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "client/media/audio_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/enchant/dialog_box_enchant.h"
#include "client/windows/items/item.h"
#include "client/world/notify/item_notices.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/support/recording_text.h"

namespace qm::test {

class EnchantWindowFixture : public BagWindowFixture {
 protected:
  static constexpr int kSword = 120;    // Right Hand
  static constexpr int kHelm = 121;     // Head
  static constexpr int kPotion = 122;   // not equipment
  static constexpr int kBoots = 123;    // Boots
  static constexpr int kBonusHelm = 1;  // on the bonus-item list

  EnchantWindowFixture() {
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    CItem& sword = define(kSword, "Long Sword", 1, 8);
    sword.effect_value = {2, 6, 3, 0, 0, 0};
    sword.max_durability = 1200;
    define(kHelm, "Iron Helm", 2, 1).max_durability = 300;
    define(kPotion, "Red Potion", 3);
    define(kBoots, "Boots", 4, 5);
    define(kBonusHelm, "Old Helm", 5, 1);
    player().skill_levels[enchant::kEnchantingSkill] = 100;
    mute_next_item_sound() = false;
  }
  ~EnchantWindowFixture() override { mute_next_item_sound() = false; }

  DialogBox_Enchant& window() {
    return *dynamic_cast<DialogBox_Enchant*>(dialogs().get_dialog(DialogBox_Enchant::kId));
  }
  void open(int type = 0) {
    dialogs().enable_dialog(DialogBox_Enchant::kId, type, 0, 0, nullptr);
    frame();
  }

  // A carried item with stats, new to the bag (its own instance id).
  CItem& carry_stats(int slot, int id, int primary_type, int primary_value, int secondary_type = 0,
                     int secondary_value = 0) {
    CItem& item = carry(slot, id, 10 * slot, 0);
    item.attribute_bytes[1] = static_cast<std::uint8_t>(primary_type);
    item.attribute_bytes[2] = static_cast<std::uint8_t>(primary_value);
    item.attribute_bytes[3] = static_cast<std::uint8_t>(secondary_type);
    item.attribute_bytes[4] = static_cast<std::uint8_t>(secondary_value);
    item.instance_id = next_item_instance_id();
    return item;
  }
  static void give_slaying(CItem& item, int family, int bonus) {
    item.attribute_words[4] = family;  // attribute word 5
    item.attribute_words[6] = bonus;   // attribute word 7
  }
  static void make_fragile(CItem& item) { item.attribute_words[0] = 3; }  // attribute word 1

  // An entry of the recovery list as the server's notice builds it.
  CItem& recoverable(int id, int primary_type, int primary_value, int secondary_type = 0, int secondary_value = 0) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->attribute_bytes[1] = static_cast<std::uint8_t>(primary_type);
    item->attribute_bytes[2] = static_cast<std::uint8_t>(primary_value);
    item->attribute_bytes[3] = static_cast<std::uint8_t>(secondary_type);
    item->attribute_bytes[4] = static_cast<std::uint8_t>(secondary_value);
    CItem& out = *item;
    player().disenchanted_items.push_back(std::move(item));
    return out;
  }

  // A frame of the window with the mouse where it is, or at (mx, my).
  void frame() { window().on_draw(); }
  void frame_at(int mx, int my) {
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    text.clear();
    window().on_draw();
  }
  // A tap, then a frame so the window places itself as a player would see it.
  void tap_frame(int mx, int my) {
    tap(mx, my);
    frame_at(mx, my);
  }
  // Held from (x, y) and moved by (dx, dy) a frame at a time, then let go.
  void drag_by(int px, int py, int dx, int dy) {
    hand(px, py, true);
    frame();
    hand(px + dx / 2, py + dy / 2, true);
    frame();
    hand(px + dx, py + dy, true);
    frame();
    // Held still for a frame: the window must not jump when its origin moved.
    hand(px + dx, py + dy, true);
    frame();
    hand(px + dx, py + dy, false);
    frame();
  }
  void right_tap(int mx, int my) {
    now += 1000;
    game.game_time_ms = static_cast<std::uint32_t>(now);
    right_press_and_release(mx, my);
  }
  // The inventory item at `slot` dropped on the window at (mx, my).
  void drop_at(int slot, int mx, int my) {
    mouse_cursor::select(2, slot, 0, 0);
    mouse_cursor::set_press_state(3);
    hand(mx, my, false);
  }

  // Points of the main panel, the bag and the open boxes, from their corners.
  int main_x(int dx = 0) { return window().main_box().x + dx; }
  int main_y(int dy = 0) { return window().main_box().y + dy; }
  int bag_x(int dx = 0) { return window().bag_box().x + dx; }
  int bag_y(int dy = 0) { return window().bag_box().y + dy; }
  // The middle of a box's close button.
  void tap_close(int box_x, int box_y, int w, int header) {
    const auto close = window_close_button_rect(static_cast<float>(w), static_cast<float>(header));
    tap_frame(box_x + close.x + close.width / 2, box_y + close.y + close.height / 2);
  }
  void tap_tab(int tab) { tap_frame(main_x(8 + 91 * tab + 40), main_y(40)); }
  void tap_action_row(int row) { tap_frame(main_x(100), main_y(364 + 30 * row + 12)); }
  // The bag cell of kind row `kind` and level column `level` (0-based).
  int cell_x(int level) { return bag_x(104 + 22 * level + 11); }
  int cell_y(int kind) { return bag_y(88 + 18 * kind + 9); }

  bool locked(int slot) const { return InventoryManager::instance().is_slot_locked(slot); }
  void clear_sounds() { AudioManager::instance().clear_sound_requests(); }
  std::string drawn_colour_of(const std::string& line) const {
    const RecordedText* r = text.last(line);
    if (r == nullptr) return "none";
    char out[16];
    std::snprintf(out, sizeof out, "%02X%02X%02X%02X", r->colour.a, r->colour.b, r->colour.g, r->colour.r);
    return out;
  }

  RecordingText text;
};

}  // namespace qm::test
