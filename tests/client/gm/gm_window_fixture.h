// A game-master tool window in the running game screen, the player a game
// master: frames drawn through the dialog manager with the pointer and the
// frame's wheel, taps as a press and release back to back, sends read back
// at the scripted server.
#pragma once

#include "client/ui/dialogs/dialog_manager.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/player_hand.h"

namespace qm::test {

class GmWindowFixture : public ItemNoticeFixture {
 protected:
  GmWindowFixture() { player().is_game_master = 1; }

  DialogManager& dialogs() { return *on_game->dialogs(); }

  void frame(int x = 0, int y = 0, int wheel = 0) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    if (wheel != 0) input()->feed_wheel(wheel);
    dialogs().draw_all();
    // The game screen's update takes the frame's wheel away.
    input()->reset_wheel();
  }
  void tap(int x, int y) {
    frame(x, y);
    hand_step(game, x, y, true);
    dialogs().update_all();
    hand_step(game, x, y, false);
    dialogs().update_all();
    frame(x, y);
  }
};

}  // namespace qm::test
