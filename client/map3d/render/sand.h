// The sand a storm heaps on the 3D map's instances near its focus, per map,
// kept for the process. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace map3d {

struct sand_record_t {
  std::vector<std::uint8_t> classes;  // 0 none, 1 an object, 2 a tree
  std::vector<float> heights;         // what the heaps stand on, map pixels
  std::vector<float> amounts;         // 0..1
  float last_update = 0.0f;
  bool active = false;                // some amount above 0
};

// The current map's record while it holds sand this frame, else null.
const sand_record_t* sand_amounts();
// Moves whenever an update changed some amount.
std::uint64_t sand_revision();

}  // namespace map3d
