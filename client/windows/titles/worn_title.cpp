#include "client/windows/titles/worn_title.h"

#include "client/core/game.h"
#include "client/world/player/player_record.h"

void take_off_kill_title(CGame& game) {
  if (game.player == nullptr) return;
  game.player->title_kind = -1;
  game.player->title_rank = 0;
}
