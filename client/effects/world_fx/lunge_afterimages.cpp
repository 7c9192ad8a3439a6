// Each afterimage is the character redrawn in its attack pose through the
// override record: additive, white turning dark red in eight steps, fading
// while a dissolve eats it, sliding a little toward the character it hit.
#include "client/effects/world_fx/lunge_strike.h"

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/motion_drawers.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/render/world_pass.h"

namespace qm::client::lunge_fx {
namespace {

namespace sprite = qm::shared::sprite;

constexpr float kFrameMs = 78.0f;
// Frame 7 is reached after 7 * 78 = 546 ms and held from then on.
constexpr float kLastFrame = 7.0f;
constexpr float kMaxFraction = 0.999f;
constexpr std::uint8_t kAttackAction = 3;
// The attack set drawn when the character is not in combat mode.
constexpr int kPlainAttackMotion = 5;
constexpr std::uint32_t kAdditive = 1;
constexpr float kFadeInMs = 60.0f;
constexpr float kDissolveFrom = 0.35f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Puts the frame fraction back however the draw is left.
class PhaseSave {
 public:
  // The phase is a global shared with other sprite drawing, so a value left behind would shift the
  // frames of whatever is drawn next.
  PhaseSave() : saved_(sprite::hd_subframe_phase) {}
  ~PhaseSave() { sprite::hd_subframe_phase = saved_; }
  PhaseSave(const PhaseSave&) = delete;
  PhaseSave& operator=(const PhaseSave&) = delete;

 private:
  float saved_;
};

// `o` is the part of the life used up, 0 to 1, and `d` the age in milliseconds. At o = 0.5 the
// tint is (197, 135, 135) and alpha 0.425 once the fade-in is over.
sprite::SpriteDrawParams afterimage_params(float o, float d) {
  sprite::SpriteDrawParams params;
  // Rounds to eighths, so the colour moves in steps while alpha and dissolve run smoothly.
  const float step = std::round(o * 8.0f) * 0.125f;
  params.tint = true;
  params.tint_r = static_cast<std::int16_t>(std::lround(lerp(255.0f, 138.0f, step)));
  params.tint_g = static_cast<std::int16_t>(std::lround(lerp(255.0f, 15.0f, step)));
  params.tint_b = static_cast<std::int16_t>(std::lround(lerp(255.0f, 15.0f, step)));
  float alpha = lerp(0.6f, 0.25f, o);
  // Ramps up over the first 60 ms: at age 30 the alpha is halved.
  if (d < kFadeInMs) alpha *= d / kFadeInMs;
  params.alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Stays at -1 for the first 35 percent of the life, then runs from -0.05 towards 1.05, slightly
  // past 0 and 1 at both ends.
  params.dissolve = o > kDissolveFrom ? (o - kDissolveFrom) / (1.0f - kDissolveFrom) * 1.1f - 0.05f
                                      : -1.0f;
  params.blend_mode = kAdditive;
  return params;
}

}  // namespace

// Draws the images of this one object around its screen point (x, y), so it has to be called for
// each character that may have some.
void draw_afterimages(CGame& game, const CEntityRenderState& state, int x, int y, bool skip,
                      int frames_per_direction) {
  if (skip || afterimages().empty()) return;
  const std::int32_t now = static_cast<std::int32_t>(qm::shared::get_time_ms());
  for (const Afterimage& image : afterimages()) {
    if (image.object_id != state.object_id) continue;
    const std::int32_t age = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                       static_cast<std::uint32_t>(image.start_ms));
    // Skips images that start later, and spent ones still in the list because prune() has not run
    // since they ended.
    if (age < 0 || age >= kAfterimageLifeMs) continue;
    const float d = static_cast<float>(age);
    const float o = d / static_cast<float>(kAfterimageLifeMs);
    const float frames = std::min(d / kFrameMs, kLastFrame);
    const int frame = static_cast<int>(frames);

    // A copy, so the character's own state keeps its real motion, direction and frame.
    CEntityRenderState pose = state;
    pose.motion = kAttackAction;
    // The stored direction is relative to the map and is turned for the camera on every draw, so
    // the image stays right when the view rotates.
    pose.direction = static_cast<std::int8_t>(map3d::camera_relative_direction(image.direction));
    pose.frame = static_cast<std::int8_t>(frame);
    const bool combat = pose.combat_mode != 0;
    EquipmentIndices indices;
    // Reads the pose, so motion, direction and frame have to be set before this call.
    build_player_equipment_indices(indices, pose,
                                   combat ? player_attack_motion(game, pose) : kPlainAttackMotion,
                                   combat, combat);
    fill_equipment_colours(indices, pose);

    // Half of 30 to 52, so the image slides from 15 to 26 pixels along the strike, fast at first:
    // halfway through its life it is already at 23.25.
    const float reach = lerp(30.0f, 52.0f, 1.0f - (1.0f - o) * (1.0f - o)) * 0.5f;
    const float px = static_cast<float>(x) + reach * image.nx;
    const float py = static_cast<float>(y) + reach * image.ny;
    // Has to be constructed before the phase is overwritten, or it would save the new value.
    const PhaseSave phase;
    // At age 200 the position is 2.564 frames: frame 2 with a phase of 0.564.
    sprite::hd_subframe_phase = std::clamp(frames - static_cast<float>(frame), 0.0f, kMaxFraction);
    // Lives to the end of this pass of the loop, so it covers the draw below.
    const WorldAnchorScope anchor(px, py);
    draw_player_with_override_params(game, indices, pose, px, py, afterimage_params(o, d),
                                     frames_per_direction);
  }
}

}  // namespace qm::client::lunge_fx
