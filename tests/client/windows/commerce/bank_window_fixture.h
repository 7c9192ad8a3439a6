// The warehouse window in the running game screen: a few item definitions,
// stored items put straight into the player record, the bag moved clear of
// the window, the keeper the player talks to, and frames drawn with a
// recording renderer and text back-end with the mouse where the test says.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/support/recording_text.h"

namespace qm::test {

class BankWindowFixture : public BagWindowFixture {
 protected:
  static constexpr int kBank = DialogBox_Bank::kId;
  static constexpr int kSword = 20;
  static constexpr int kArrows = 21;  // stackable
  static constexpr int kShield = 22;
  static constexpr int kPotion = 23;  // stackable

  BankWindowFixture() {
    define(kSword, "Long Sword", 3).required_level = 10;
    define(kArrows, "Arrow", 4).stackable = 1;
    define(kShield, "Shield", 5).required_level = 80;
    define(kPotion, "Red Potion", 6).stackable = 1;
    bag().x = 450;
    bag().y = 60;
    player().x = 41;
    player().y = 42;
    game.now_ms = 10000;
    game.server_config_bank_size = 200;
    // The keeper the player last talked to, as the NPC click leaves it.
    dialogs().npc_kind = 20;
    dialogs().npc_id = 4567;
    dialogs().npc_tile_x = 44;
    dialogs().npc_tile_y = 45;
  }

  DialogBox_Bank& bank() { return *dynamic_cast<DialogBox_Bank*>(dialogs().get_dialog(kBank)); }

  // An item filed under `tab` in warehouse slot `slot`.
  CItem& store(int slot, int id, int tab = 0, std::uint64_t count = 1) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->tab = static_cast<std::uint8_t>(tab);
    item->count = count;
    CItem& out = *item;
    player().warehouse[static_cast<std::size_t>(slot)] = std::move(item);
    return out;
  }
  void open_bank() {
    dialogs().enable_dialog(kBank, 0, 0, 0, nullptr);
    ASSERT_TRUE(window_open(kBank));
  }
  std::vector<std::int32_t> shown() { return bank().view; }

  // Points of the window from its corner.
  int wx(int dx) { return bank().x + dx; }
  int wy(int dy) { return bank().y + dy; }
  // The middle of list row `row` and of grid cell (column, row).
  int row_x() { return wx(100); }
  int row_y(int row) { return wy(97 + 16 * row + 6); }
  int cell_x(int column) { return wx(8 + 52 * column + 25); }
  int cell_y(int row) { return wy(96 + 52 * row + 25); }

  // One frame of the windows with the mouse at (mx, my) and a wheel turn.
  void frame_at(int mx, int my, int wheel = 0) {
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    if (wheel != 0) input()->feed_wheel(wheel);
    texts.clear();
    recorded().shapes.clear();
    pack->clear();
    dialogs().draw_all();
  }
  void frame() { frame_at(0, 0); }
  // A tap after a frame, as the player sees the window before clicking.
  void tap_seen(int x, int y) {
    frame_at(x, y);
    tap(x, y);
  }
  // The inventory item at `slot` held by the cursor and let go at (mx, my).
  void drop_at(int slot, int mx, int my) {
    mouse_cursor::select(2, slot, 0, 0);
    mouse_cursor::set_press_state(3);
    hand(mx, my, false);
  }

  RecordingText texts;
};

}  // namespace qm::test
