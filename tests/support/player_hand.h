// A person's hand on the running game: the pointer at (x, y) with the left
// button pressed or let go, then the game's own input step for that frame.
#pragma once

#include "client/render/backend.h"
#include "client/render/input.h"

namespace qm::test {

template <class Game>
void hand_step(Game& game, int x, int y, bool left_down) {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  input->begin_frame();
  input->feed_mouse_position(x, y);
  if (left_down) {
    input->feed_mouse_down(0);
  } else {
    input->feed_mouse_up(0);
  }
  game.process_player_input(x, y, 0, 0, left_down ? 1 : 0, 0);
}

// A tap: the press and the release back to back, as a click arrives.
template <class Game>
void hand_tap(Game& game, int x, int y) {
  hand_step(game, x, y, true);
  hand_step(game, x, y, false);
}

}  // namespace qm::test
