/*
 * Puts the active kill title back to none on the client.
 */
#include "client/windows/titles/worn_title.h"

#include "client/core/game.h"

void take_off_kill_title(CGame& game) {
  // Kind 0 is a real entry of the MOBS list, so none has to be -1.
  game.titles.active_kind = -1;
  game.titles.active_level = 0;
}
