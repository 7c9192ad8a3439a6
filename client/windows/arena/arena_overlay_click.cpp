// The match overlay's share of the game screen's mouse: the queue banner's
// cancel box comes first.
#include "client/core/game.h"
#include "client/windows/arena/queue_banner.h"

bool CGame::handle_arena_overlay_click() {
  return handle_queue_cancel_click(*this);
}
