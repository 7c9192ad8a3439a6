// Scenes with just the ground a test needs, built in place: a level terrain,
// a level height grid, floor rectangles and stairs, at a scale whose
// products with whole pixel heights stay exact in floats; the drawn view
// the ground queries answer in, and the player the camera follows. Each change forgets the last ground answer,
// as a new scene would.
#pragma once

#include <cmath>
#include <cstdint>

#include "client/map3d/build/builders.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/projection_hooks.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

namespace qm::test {

inline constexpr float kExactScale = 0.25f;

// Terrain at `height` map pixels everywhere: a relief none of whose tiles
// lie on the (empty) grid, so every point is at the outside level.
inline void level_terrain(map3d::scene_t& scene, float height, float scale = kExactScale) {
  scene.height_query_cache = map3d::height_query_cache_t{};
  scene.scale = scale;
  scene.grid_width = 0;
  scene.grid_height = 0;
  scene.ground.relief_subdiv = 1;
  scene.ground.ground_tile_index = {{0u, 0u}};
  scene.ground.outside_level_on = true;
  scene.ground.outside_level = height * scale;
}

// A height grid of one cell over the whole map at `height` map pixels (0 or
// more, a multiple of 0.04 at the exact scale).
inline void level_grid(map3d::scene_t& scene, float height) {
  scene.height_query_cache = map3d::height_query_cache_t{};
  map3d::height_grid_t& grid = scene.height_grid;
  grid.origin_x = -100000.0f;
  grid.origin_y = -100000.0f;
  grid.cell_size = 200000.0f;
  grid.width = 1;
  grid.height = 1;
  const auto sample = static_cast<std::uint16_t>(std::lround(height * scene.scale * 100.0f));
  grid.samples.assign(1, sample);
  grid.max_height = static_cast<float>(sample) * 0.01f;
  grid.min_height = grid.max_height;
}

// A floor rectangle (map pixels) at `level` map pixels; the polygon index is
// built again.
inline void floor_rect(map3d::scene_t& scene, float x0, float y0, float x1, float y1, float level) {
  scene.height_query_cache = map3d::height_query_cache_t{};
  const float s = scene.scale;
  map3d::floor_polygon_t p;
  p.points = {x0 * s, y0 * s, x1 * s, y0 * s, x1 * s, y1 * s, x0 * s, y1 * s};
  p.level = level * s;
  p.min_x = x0 * s;
  p.max_x = x1 * s;
  p.min_y = y0 * s;
  p.max_y = y1 * s;
  scene.floor_polygons.push_back(p);
  map3d::build_floor_polygon_grid(scene);
}

// Stairs over a rectangle (map pixels) going down along y from y0 to y1 in
// `steps` steps to `depth` map pixels; a negative depth raises the ground.
inline void stairs_rect(map3d::scene_t& scene, float x0, float y0, float x1, float y1, int steps, float depth) {
  scene.height_query_cache = map3d::height_query_cache_t{};
  const float s = scene.scale;
  scene.stairs_quad = {x0 * s, y0 * s, x1 * s, y0 * s, x1 * s, y1 * s, x0 * s, y1 * s};
  scene.stairs_steps = steps;
  scene.stairs_depth = depth * s;
}

// The view drawn for the scene for the test's scope, as the frame driver
// leaves it: active, with the placement hooks installed.
class ViewDrawn {
 public:
  ViewDrawn() {
    map3d::set_view_active(true);
    map3d::install_projection_hooks();
  }
  ~ViewDrawn() {
    map3d::clear_projection_hooks();
    map3d::set_view_active(false);
  }
  ViewDrawn(const ViewDrawn&) = delete;
  ViewDrawn& operator=(const ViewDrawn&) = delete;
};

// The player on a tile with the game's camera focused on it, on a named map
// at the exact scale; frames run the camera update of the game's driver.
class PlayerOnTile {
 public:
  PlayerOnTile(TestGame& game, int tile) : game_(game) {
    player_.tile_x = static_cast<std::int16_t>(tile);
    player_.tile_y = static_cast<std::int16_t>(tile);
    game_.player = &player_;
    game_.camera.x = 32 * tile - 400;
    game_.camera.y = 32 * tile - 304;
    map3d::state().name = "meadow3d";
    map3d::state().scale = kExactScale;
  }
  ~PlayerOnTile() { game_.player = nullptr; }
  PlayerOnTile(const PlayerOnTile&) = delete;
  PlayerOnTile& operator=(const PlayerOnTile&) = delete;

  void frame(int zoom_percent, float yaw) {
    map3d::view_state().zoom_percent = zoom_percent;
    map3d::view_state().zoom = static_cast<float>(zoom_percent) / 100.0f;
    map3d::view_state().yaw = yaw;
    map3d::update_camera(game_, 0.016f);
  }

 private:
  TestGame& game_;
  CPlayer player_;
};

}  // namespace qm::test
