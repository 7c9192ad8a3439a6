// The view block: what lies on the tiles around the player.
#include "client/core/game.h"

void CGame::apply_view_objects(std::int16_t origin_x, std::int16_t origin_y, const std::uint8_t*,
                               std::size_t) {
  m_view_origin_x = origin_x;
  m_view_origin_y = origin_y;
}
