// A player figure from a server appearance block, standing on its own outside
// the world (the arena banner, the news portrait): drawn through the layered
// player drawing with the game's current object borrowed and given back.
#pragma once

#include <array>
#include <cstdint>

#include "client/world/render/arena_hud_state.h"

class CGame;
namespace qm::shared::sprite {
struct SpriteDrawParams;
}

struct StandingFigure {
  // 1..6; anything else draws nothing.
  int kind = 0;
  std::array<std::uint8_t, kArenaLookSize> look{};
  // Written over byte 4 of the look: 1 shows the figure ready to fight.
  std::uint8_t combat = 0;
  int direction = 1;
  int frame = 0;
  // The layer word while it is drawn; -1 every layer.
  int layers = -1;
};

// False when nothing was drawn (not a player kind). `highlight`, when given,
// draws the figure a second time in that flat style.
bool draw_standing_figure(CGame& game, const StandingFigure& figure, int x, int y,
                          const qm::shared::sprite::SpriteDrawParams* highlight);
