// The command processor asks the game about the guide; the guide answers.
#include "client/core/game.h"
#include "client/windows/tutorial/navi.h"

bool CGame::navi_left_click(int x, int y) { return qm::client::navi::on_click(*this, x, y); }

bool CGame::navi_right_click(int x, int y) { return qm::client::navi::on_right_click(*this, x, y); }

// Asking changes nothing in the game; the guide's services take it as it is.
bool CGame::navi_blocks_input() const {
  return qm::client::navi::blocks_world_clicks(const_cast<CGame&>(*this));
}
