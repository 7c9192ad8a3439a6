// The ground layer of the flat map: the visible tiles gathered into one batch
// of quads per sprite sheet, each batch drawn once.
#pragma once

#include <vector>

class CMapData;
class SpriteTable;

namespace qm::shared::sprite {
class ISprite;
}

namespace sf {
class RenderTarget;
}

struct GroundTile {
  int x = 0;  // screen position before the frame's pivot
  int y = 0;
  int frame = 0;
};

struct GroundBatch {
  int sheet = 0;
  qm::shared::sprite::ISprite* sprite = nullptr;
  std::vector<GroundTile> tiles;
};

// The tiles on a screen of the given size around the view (its tile and the
// pixel remainder 0..31), grouped by sheet. Sheets come in the order they
// first appear, row by row, so overlapping sheets always stack the same way.
// Tiles outside the map or naming no sheet are left out (a hole); each sheet
// is loaded when its batch is made.
std::vector<GroundBatch> collect_ground_batches(const CMapData& map, const SpriteTable& tile_sprites,
                                                int view_column, int pixel_x, int view_row,
                                                int pixel_y, int screen_width, int screen_height);

// One draw per batch with tiles: its terrain shader's, else plain with alpha
// blending. Returns the number of batches drawn.
int draw_ground_batches(const std::vector<GroundBatch>& batches, const SpriteTable& tile_sprites,
                        sf::RenderTarget& target, float view_x, float view_y);
