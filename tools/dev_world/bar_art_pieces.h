// The pictures of the development world's hotbar, one per piece the bar
// draws, with the offset from its anchor the bar places it by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

struct BarPieceArt {
  std::string name;
  // From the piece's anchor (the bar's corner, an orb, a button's centre)
  // to the picture's corner, in art pixels.
  int x = 0;
  int y = 0;
  Canvas image;
};

// The pieces of one slot count (its frame and its experience fill) and the
// pieces every count shares, in the order pieces.json lists them.
std::vector<BarPieceArt> bar_sized_pieces(std::uint32_t seed);
std::vector<BarPieceArt> bar_shared_pieces(std::uint32_t seed);
Canvas spell_icon_atlas_art(std::uint32_t seed);

}  // namespace qm::dev_world
