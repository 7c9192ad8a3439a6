// Lengths the scene's passes give in metres, as map pixels of the scene.
#pragma once

#include "client/map3d/scene/scene.h"

namespace map3d {

// The depth pass draws the relief (and, on maps without a height grid, the
// splat mesh) this much lower, so the feet of sprites standing on it stay
// in front of it (metres).
inline constexpr float kDepthDropM = 0.6f;

// A scene without a usable scale takes the default one rather than
// dividing by it.
inline float pixels_of_metres(const scene_t& scene, float metres) {
  return metres / (scene.scale > 0.0f ? scene.scale : kDefaultScale);
}

}  // namespace map3d
