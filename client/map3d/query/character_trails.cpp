// The characters' positions of the frame, noted by the world pass for the
// grass of the current map.
#include "client/map3d/query/character_trails.h"

#include <cmath>

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {
constexpr float kJumpM = 3.0f;        // farther than a step: a teleport
constexpr float kLongestStep = 1.0f;  // seconds between updates before the trail restarts
constexpr float kSmoothing = 0.086f;  // seconds
constexpr float kPointSpacingM = 0.15f;
}  // namespace

float push_trail::update(float x, float y, float time, float scale) {
  const float step = time - last_time;
  const float jump = kJumpM / scale;
  const float dx = x - smooth_x;
  const float dy = y - smooth_y;
  // Written so that a NaN step or distance restarts as well.
  const bool keep = started && step >= 0.0f && step <= kLongestStep && dx * dx + dy * dy <= jump * jump;
  if (!keep) {
    points.fill(point_t{0.0f, 0.0f, kNoTrailTime});
    smooth_x = x;
    smooth_y = y;
    next = 0;
    started = true;
    last_x = x;
    last_y = y;
  } else {
    const float w = 1.0f - std::exp(-step / kSmoothing);
    smooth_x += w * dx;
    smooth_y += w * dy;
  }
  last_time = time;
  const float d = std::hypot(smooth_x - last_x, smooth_y - last_y);
  if (d > kPointSpacingM / scale) {
    points[static_cast<std::size_t>(next)] = point_t{smooth_x, smooth_y, time};
    last_x = smooth_x;
    last_y = smooth_y;
    next = (next + 1) % static_cast<std::int32_t>(points.size());
  }
  return d;
}

std::unordered_map<std::uint16_t, character_trail>& character_trails() {
  static std::unordered_map<std::uint16_t, character_trail> trails;
  return trails;
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { character_trails().clear(); });
}  // namespace

void note_character(std::int32_t id, float x, float y) {
  if (!state().grass.present) return;
  character_trail& entry = character_trails()[static_cast<std::uint16_t>(id)];
  entry.x = x;
  entry.y = y;
  entry.updated = true;
}

}  // namespace map3d
