// Window 53 in the running game screen: the player a game master, text and
// shapes recorded, pointer input through the game's own handling, sends
// read back at the scripted server.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/render/text/styled_text.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/player/player_record.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_text.h"
#include "tests/support/player_hand.h"

namespace qm::test {

class TesterMenuFixture : public ItemNoticeFixture {
 protected:
  // Where on_enable places the 640 x 446 window on the 800 x 600 screen.
  static constexpr int kLeft = 80;
  static constexpr int kTop = 50;
  // The content rectangle the tabs draw in.
  static constexpr int kContentX = kLeft + 12;
  static constexpr int kContentY = kTop + 64;
  static constexpr int kContentW = 616;

  TesterMenuFixture() {
    qm::shared::render::get_screen_layout().bottom_hud_reserve = 53;
    player().is_game_master = 1;
    player().level = 42;
    game.magic_stats.limits.max_level = 180;
    tester_level_text().clear();
    dialogs().enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  }

  DialogManager& dialogs() { return *on_game->dialogs(); }
  DialogBox_TesterMenu& tester() {
    return *dynamic_cast<DialogBox_TesterMenu*>(dialogs().get_dialog(dialog_id::kTesterMenu));
  }

  // One frame of the open windows with the pointer at (x, y).
  void frame(int x = 0, int y = 0) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    dialogs().draw_all();
  }
  void hand(int x, int y, bool left) {
    hand_step(game, x, y, left);
    dialogs().update_all();
  }
  // A frame drawn, then a press and release in one place, then a frame.
  void tap(int x, int y) {
    frame(x, y);
    hand(x, y, true);
    hand(x, y, false);
    frame(x, y);
  }
  // A person's drag along a row: pressed at `from`, the held pointer drawn
  // at each of `moves` in turn, let go at the last, then a frame.
  void drag(int from, const std::vector<int>& moves, int y) {
    frame(from, y);
    hand(from, y, true);
    for (const int to : moves) {
      frame(to, y);
      hand(to, y, true);
    }
    hand(moves.back(), y, false);
    frame(moves.back(), y);
  }

  struct Line {
    std::string text;
    int colour = 0;
  };
  static std::vector<Line> event_lines() {
    std::vector<Line> out;
    for (const auto* list : {&EventMessageLog::instance().second(), &EventMessageLog::instance().first()}) {
      for (const auto& line : *list) {
        if (!line.text.empty()) out.push_back({line.text, line.colour_code});
      }
    }
    return out;
  }

  static std::int32_t i32_at(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(u32_at(b, at));
  }

  RecordingText text;
};

}  // namespace qm::test
