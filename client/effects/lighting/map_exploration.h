// What the player has seen of each map: the guide map darkens the rest at
// night and on dark maps, and exploring nearly all of a dark map's reachable
// ground lifts its darkness.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CMapData;
namespace qm::shared::render {
class IRenderer;
}

struct MapExploration {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // 0..255 per tile, row-major.
  std::vector<std::uint8_t> explored;
  std::vector<std::uint8_t> walkable;
  std::vector<std::uint8_t> visited;
  std::int32_t reached = 0;
  std::int32_t reached_seen = 0;
  std::int32_t walkable_count = 0;
  bool filled = false;
  bool revealed = false;
  std::uint32_t reveal_time = 0;

  // Makes the map's record current; a null or empty map changes nothing.
  static void select_map(const std::string& name, const CMapData* map);
  // Once per rendered frame, at the player's tile.
  static void update(int tile_x, int tile_y);
  static void flood_fill(MapExploration& record, int x, int y);
  // 0..1 over 1.8 s once the current dark map counts as explored.
  static float reveal_progress();
  // Back to the menu or the login, or the connection lost: all records go.
  static void clear_all();
  // Darkens a guide-map picture whose pixel (j, i) shows tile
  // (first_x + j * per_px_x, first_y + i * per_px_y).
  static void draw_guide_overlay(qm::shared::render::IRenderer* renderer, int x, int y, int w,
                                 int h, float first_tile_x, float first_tile_y,
                                 float tiles_per_px_x, float tiles_per_px_y);

  static std::map<std::string, MapExploration>& records();
  // The current record, null after clear_all.
  static MapExploration* current();
  // 1 by day, 0 at night; eases over 5 s.
  static float day_level();
};
