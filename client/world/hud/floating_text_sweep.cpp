// The session's periodic tick sweeps the game screen's ended texts.
#include "client/core/game.h"
#include "client/world/hud/floating_text_list.h"

void CGame::expire_floating_texts(std::uint32_t now_ms) {
  if (FloatingTextList* texts = get_floating_texts()) texts->expire(now_ms);
}
