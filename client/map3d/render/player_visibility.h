// Whether the player stands hidden behind the 3D scene: the answer of an
// occlusion query read a frame or more late, and the fade the cut-away that
// opens toward the player follows. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace map3d {

struct scene_t;

struct hidden_player_t {
  std::string map_name;  // the map the fade belongs to
  bool hidden = false;   // the last answer read
  float fade = 0.0f;     // 0..1
  float last_time = 0.0f;
  std::uint32_t query = 0;
  std::uint64_t query_context = 0;
  bool query_pending = false;
};
hidden_player_t& hidden_player();

// Once a frame before the passes: restarts on another map or when time goes
// back, then moves the fade toward the last answer (0.25 s for the whole
// way, at most 0.4 a frame). Only on maps with a height grid.
void update_hidden_player_fade(const scene_t& scene, float time);
// The fade on maps with a height grid whose record it is, else 0.
float hidden_player_fade(const scene_t& scene);

}  // namespace map3d
