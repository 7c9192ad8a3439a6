// Rain puddles on the ground around the player: they form while it rains and
// dry up after, placed and shaped from a hash of the map name and the tile so
// that a map always gets the same puddles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/world_turn_view.h"

class CGame;
namespace sf {
class Texture;
class VertexArray;
}  // namespace sf

struct PuddlePatch {
  // 1000 * tile x + tile y.
  std::uint32_t key = 0;
  // World pixels.
  float x = 0.0f;
  float y = 0.0f;
  float radius = 0.0f;
  // The wetness it needs before it shows, 0..0.65.
  float threshold = 0.0f;
  // Lobes of the outline.
  float a2 = 0.0f;
  float a3 = 0.0f;
  float a5 = 0.0f;
  float phi = 0.0f;
  float phase = 0.0f;
  // The mask is mask_size x mask_size values, row by row; below 1 is inside
  // the full outline.
  std::int32_t mask_size = 0;
  std::vector<float> mask;
  bool seen = false;
};

struct PuddleDrawItem {
  float x = 0.0f;
  float y = 0.0f;
  float half_size = 0.0f;  // 1.9 x radius
  std::int32_t mask_size = 0;
};

inline constexpr int kPuddleAtlasSize = 128;
inline constexpr int kPuddleCellSize = 32;
inline constexpr int kPuddleCellsPerRow = kPuddleAtlasSize / kPuddleCellSize;
inline constexpr int kPuddleMaxDrawn = kPuddleCellsPerRow * kPuddleCellsPerRow;
inline constexpr std::int32_t kPuddleNoCentre = -100000;

struct PuddleLayer {
  PuddleLayer();
  ~PuddleLayer();
  PuddleLayer(const PuddleLayer&) = delete;
  PuddleLayer& operator=(const PuddleLayer&) = delete;

  // 0 dry .. 1 fully wet.
  float level = 0.0f;
  // 0 = no frame yet.
  std::uint32_t last_frame_ms = 0;
  std::string map_name;
  std::int32_t centre_x = kPuddleNoCentre;
  std::int32_t centre_y = kPuddleNoCentre;
  // The mode the puddles were placed for.
  bool placed_3d = false;
  // Only the puddles of the tile window around the centre.
  std::unordered_map<std::uint32_t, PuddlePatch> puddles;
  std::vector<PuddleDrawItem> draw_list;
  // 16 cells of 32 x 32 in 4 rows of 4; cell n belongs to draw_list[n].
  alignas(32) std::array<std::uint8_t, kPuddleAtlasSize * kPuddleAtlasSize * 4> atlas_pixels{};
  std::unique_ptr<sf::Texture> atlas;
  bool atlas_ok = false;
  // The pixels changed since the texture last received them.
  bool atlas_pending = false;
  // 0 = no rebuild yet.
  std::uint32_t last_rebuild_ms = 0;
  // The draw list draped over the 3D ground; it keeps its content id until
  // the draw list is rebuilt, so the 3D renderer need not copy it again.
  map3d::world_batch grids;
  bool grids_kept = false;
};

// The one layer; main thread only.
PuddleLayer& puddle_layer();

// A 3D map is loaded and not drawn flat.
bool puddle_3d_mode();

// The per-frame entry of the game screen's render (while gfxWeather is on).
void draw_puddle_layer(CGame* game);
// Wetness, resets and placement for the frame at `now`.
void update_puddle_layer(const CGame& game, std::uint32_t now);
// Places the puddles of the tile window around (cx, cy).
void place_puddles(const CGame& game, int cx, int cy);
void build_puddle_mask(PuddlePatch& patch);
// Culls and orders the puddles, paints the atlas and fills the draw list.
void collect_visible_puddles(const CGame& game, bool draw_3d);
// Paints the part of the puddle shown at visibility v into atlas cell n.
void paint_puddle(const PuddlePatch& patch, float visibility, int cell);

// The draw list as screen quads, two triangles each, textured from the atlas.
void build_puddle_quads(const std::vector<PuddleDrawItem>& items, float view_x, float view_y,
                        sf::VertexArray& out);
// The draw list as 4 x 4 vertex grids draped over the 3D ground, one batch
// of the atlas with a new content id.
void build_puddle_grids(const std::vector<PuddleDrawItem>& items, const sf::Texture* atlas,
                        map3d::world_batch& out);
