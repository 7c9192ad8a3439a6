// The canvas' textures and textured quads: three process-wide textures of
// one pixel per tile, and the map pictures drawn under the layers. Without
// the SFML renderer (tests, other back ends) nothing is made or drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/map_editor/canvas_geometry.h"
#include "client/gm/map_editor/tile_area.h"

class CGame;

namespace sf {
class Texture;
}

namespace map_editor {

enum class CanvasTexture : int { kTileBase = 0, kBlockedOverlay = 1, kSafeOverlay = 2 };

// 0 x 0 while the texture does not exist.
MapSize canvas_texture_size(CanvasTexture which);
bool canvas_texture_has_size(CanvasTexture which, MapSize size);
// Made anew at w x h when its size differs, else updated from `rgba`
// (w x h x 4 bytes, row by row).
void upload_canvas_texture(CanvasTexture which, const std::vector<std::uint8_t>& rgba,
                           std::int32_t w, std::int32_t h);

// Only the pixels of `area` go up when the texture already has w x h;
// otherwise as upload_canvas_texture. Nothing for an empty area.
void update_canvas_texture(CanvasTexture which, const std::vector<std::uint8_t>& rgba,
                           std::int32_t w, std::int32_t h, const TileArea& area);
// Pixels sent to the texture since the program started, whole or in part.
std::uint64_t canvas_texture_uploaded_pixels(CanvasTexture which);

// A texture region that covers the whole map.
struct MapImage {
  const sf::Texture* texture = nullptr;
  float src_left = 0.0f;
  float src_top = 0.0f;
  float src_right = 0.0f;
  float src_bottom = 0.0f;
};

MapImage canvas_texture_image(CanvasTexture which);
// The map's minimap picture, else the game's sprite for `minimap_index`;
// no texture when neither is there.
MapImage minimap_image(CGame& game, const std::string& map_key, std::int32_t minimap_index);

// The part of the image under the visible tiles as one quad.
void draw_map_image(const CanvasView& v, const MapImage& image);

}  // namespace map_editor
