// The one instance the cursor lights up, per map, kept for the process:
// the scene pass tints it in its normal pass. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace map3d {

struct highlight_t {
  std::string map_name;
  std::int32_t instance = -1;
  std::array<float, 3> colour{1.0f, 1.0f, 1.0f};  // factors on the part's colour
};
const highlight_t& highlight();

// `set_highlight` and `clear_highlight` are declared in client/map3d/map3d.h.

}  // namespace map3d
