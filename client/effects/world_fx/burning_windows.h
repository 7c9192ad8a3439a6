// Burning buildings of 3D maps: flames, sparks and smoke out of their
// windows. The burning level of the map (crusade war state and recent fire
// activity) sets what fraction of each building's window points burn, in a
// fixed spread-out order. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/effects/world_fx/world_fissures.h"

namespace qm::shared::effects {

struct WindowPoint {
  float x = 0.0f;  // map pixels
  float y = 0.0f;
  float z = 0.0f;
  float scale = 1.0f;  // 0.75 for interior points
  float order = 0.0f;  // 0..1, place in the burning order of its building
};

inline constexpr std::size_t kWindowFireParticleCap = 4000;

struct BurningMapEntry {
  std::int32_t level = 0;
  bool on = false;
  std::uint32_t since = 0;
};

struct BurningWindows {
  std::vector<WindowPoint> points;
  // The points' indices sorted by the map square they lie in, so a frame
  // looks only at the nine squares around the focus, not the whole map.
  // Remade whenever it no longer counts every point.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> by_square;
  std::vector<std::uint32_t> near;  // this frame's candidates, reused
  // The square `near` was gathered around; kept while the focus stays in it
  // and the index stands, so a still player costs no search.
  bool near_gathered = false;
  std::int32_t near_square_x = 0;
  std::int32_t near_square_y = 0;
  std::vector<WindowPoint> active;
  std::vector<FireParticle> particles;
  float owed = 0.0f;
  std::uint32_t last_update = 0;  // 0 = idle
  std::string map_name;           // the map the points were built for
  bool levels_reset = false;
  std::unordered_map<std::string, BurningMapEntry> levels;
  std::string last_level_map;
};

BurningWindows& burning_windows();

bool model_has_interior_lights(const std::string& model_name, float size_x, float size_y);
void rebuild_window_points();
void update_burning_windows(float dt);
// Every frame from the game screen: the crusade's level for the map, or -1.
void update_burning_level(const std::string& map_name, std::int32_t level);
// At a crusade's end.
void reset_burning_levels();

}  // namespace qm::shared::effects
