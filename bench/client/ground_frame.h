// One ground frame drawn two ways, shared by the benches that time the
// ground: the game's way (one batch per sheet, each drawn once) and the
// baseline of one sprite draw per tile.
#pragma once

#include "client/assets/sprite.h"
#include "client/world/render/ground_tiles.h"

class CMapData;
class SpriteTable;

namespace sf {
class RenderTarget;
}

namespace qm::bench {

struct GroundView {
  int view_column = 0;
  int pixel_x = 0;
  int view_row = 0;
  int pixel_y = 0;
  int width = 800;
  int height = 600;
};

inline int draw_ground_per_sheet(const CMapData& map, const SpriteTable& tiles,
                                 sf::RenderTarget& target, const GroundView& v) {
  const auto batches = collect_ground_batches(map, tiles, v.view_column, v.pixel_x, v.view_row,
                                              v.pixel_y, v.width, v.height);
  return draw_ground_batches(batches, tiles, target,
                             static_cast<float>(v.view_column * 32 + v.pixel_x),
                             static_cast<float>(v.view_row * 32 + v.pixel_y));
}

// The caller turns the renderer's quad batching off, so each tile is a draw.
inline int draw_ground_per_tile(const CMapData& map, const SpriteTable& tiles,
                                const GroundView& v) {
  const auto batches = collect_ground_batches(map, tiles, v.view_column, v.pixel_x, v.view_row,
                                              v.pixel_y, v.width, v.height);
  int drawn = 0;
  for (const GroundBatch& b : batches) {
    for (const GroundTile& t : b.tiles) {
      b.sprite->draw(t.x, t.y, t.frame, nullptr);
      ++drawn;
    }
  }
  return drawn;
}

}  // namespace qm::bench
