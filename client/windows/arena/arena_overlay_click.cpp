// The match overlay's share of the game screen's mouse: the queue banner's
// cancel box comes first, then the spectator panel.
#include "client/core/game.h"
#include "client/windows/arena/queue_banner.h"
#include "client/windows/arena/spectator/spectator_panel.h"

bool CGame::handle_arena_overlay_click() {
  if (handle_queue_cancel_click(*this)) return true;
  return handle_spectator_panel_click(*this);
}
