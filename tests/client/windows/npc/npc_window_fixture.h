// The NPC windows in the running game screen: a recording renderer, the
// player's hand as one frame of pointer input per call, sends read back at
// the scripted server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace qm::test {

class NpcWindowFixture : public ItemNoticeFixture {
 protected:
  NpcWindowFixture() {
    game.renderer = qm::shared::render::get_renderer();
    define_item(1, "Dagger");
  }
  ~NpcWindowFixture() override { game.renderer = nullptr; }

  DialogManager& dialogs() { return *on_game->dialogs(); }
  template <typename Window>
  Window& window(int id) {
    return *dynamic_cast<Window*>(dialogs().get_dialog(id));
  }
  RecordingRenderer& recorded() {
    return *static_cast<RecordingRenderer*>(qm::shared::render::get_renderer());
  }

  // A frame with the mouse at (x, y) and the left button as given; the
  // windows draw and the game takes the pointer as from the hand.
  void hand(int x, int y, bool left) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    if (left) {
      input()->feed_mouse_down(0);
    } else {
      input()->feed_mouse_up(0);
    }
    dialogs().draw_all();
    game.process_player_input(x, y, 0, 0, left ? 1 : 0, 0);
    dialogs().update_all();
  }
  void tap(int x, int y) {
    hand(x, y, true);
    hand(x, y, false);
  }
  void hover(int x, int y) { hand(x, y, false); }
  // One frame of the running game: the windows drawn, then the screen's step
  // with the hand's pointer.
  void frame(int mx, int my, bool down, bool up) {
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    if (down) input()->feed_mouse_down(0);
    if (up) input()->feed_mouse_up(0);
    now += 16;
    dialogs().draw_all();
    on_game->on_update();
  }
  // A person's tap: press and release inside one frame, then the next frame.
  void tap_on(int mx, int my) {
    frame(mx, my, false, false);
    frame(mx, my, true, true);
    frame(mx, my, false, false);
  }
  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
  RecordingText texts;
};

}  // namespace qm::test
