// The trade window in the running game screen: a few item definitions, the
// bag moved clear of the window, the server's trade notices built by offset
// and fed through the game's own message handling, and frames drawn with a
// recording renderer at a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/support/recording_text.h"

namespace qm::test {

class TradeWindowFixture : public BagWindowFixture {
 protected:
  static constexpr int kSword = 20;
  static constexpr int kArrows = 21;  // stackable
  static constexpr int kGold = 90;    // stackable
  static constexpr int kTrade = DialogBox_Exchange::kId;

  TradeWindowFixture() {
    define(kSword, "Sword", 3, 8);
    define(kArrows, "Arrow", 4).stackable = 1;
    define(kGold, "Gold", 5).stackable = 1;
    // The bag sits right of the trade window's own side.
    bag().x = 560;
    bag().y = 300;
    player().x = 41;
    player().y = 42;
    game.now_ms = 10000;
  }

  DialogBox_Exchange& trade() { return *dynamic_cast<DialogBox_Exchange*>(dialogs().get_dialog(kTrade)); }

  // A 2910 or 2911 notice: an item (or none) at a placement index, by offset.
  static MessageBuilder placement(std::uint16_t sub_code, int index, int item_id, const std::string& owner,
                                  int count = 1, std::uint8_t body = 0) {
    MessageBuilder m(kNotifyId, sub_code);
    m.i16(6, static_cast<std::int16_t>(index)).i32(8, count).u8(12, 6).i16(14, 30).i16(16, 40);
    m.text(64, owner, 11).i16(81, static_cast<std::int16_t>(item_id)).u8(83, body);
    m.i16(163, 0);
    return m;
  }
  void notice(const MessageBuilder& m) { game.on_game_message(m.size(), m.data()); }
  void notice(std::uint16_t sub_code) {
    MessageBuilder m(kNotifyId, sub_code);
    m.u32(6, 0);
    notice(m);
  }
  // The server opens a trade with Mira, who offers nothing yet.
  void open_trade() {
    notice(placement(2910, -1, 0, "Mira"));
    ASSERT_TRUE(window_open(kTrade));
  }
  // An item the server has placed in a slot of either side.
  void placed(int index, int item_id, int count = 1) {
    notice(placement(2911, index, item_id, index >= 1000 ? "Hero" : "Mira", count));
  }

  // One frame of the windows with the mouse at (mx, my) at the game clock.
  void frame_at(int mx, int my) {
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    texts.clear();
    recorded().shapes.clear();
    recorded().single_lines.clear();
    pack->clear();
    dialogs().draw_all();
  }
  void frame() { frame_at(0, 0); }
  // The inventory item at `slot` held by the cursor and let go at (mx, my).
  void drop_at(int slot, int mx, int my) {
    mouse_cursor::select(2, slot, 0, 0);
    mouse_cursor::set_press_state(3);
    hand(mx, my, false);
  }
  // Points of the window from its corner, and the middle of an own slot.
  int wx(int dx) { return trade().x + dx; }
  int wy(int dy) { return trade().y + dy; }
  int own_slot_x() { return wx(218 + 28); }
  int own_slot_y(int i) { return wy(74 + 60 * i + 28); }
  void tap_ready() {
    frame();
    tap(wx(76 + 39), wy(340 + 10));
  }
  void tap_cancel() {
    frame();
    tap(wx(76 + 39), wy(364 + 10));
  }

  RecordingText texts;
};

}  // namespace qm::test
