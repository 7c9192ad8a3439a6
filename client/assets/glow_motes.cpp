#include "client/assets/glow_motes.h"

#include <cmath>
#include <numbers>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/render/view_projection.h"

namespace qm::shared::sprite {
namespace {

std::vector<MoteRequest>& queue() {
  static std::vector<MoteRequest> q;
  return q;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { queue().clear(); });

float fract(float v) { return v - std::floor(v); }

// Empties the queue and gives the draw state back however the pass ends.
class MotePassGuard {
 public:
  MotePassGuard() : saved_(render::save_sprite_draw_state()) {}
  ~MotePassGuard() {
    render::restore_sprite_draw_state(saved_);
    clear_motes();
  }
  MotePassGuard(const MotePassGuard&) = delete;
  MotePassGuard& operator=(const MotePassGuard&) = delete;

 private:
  render::SpriteDrawState saved_;
};

void draw_frame_zero(const std::function<ISprite*()>& lookup, int x, int y,
                     const SpriteDrawParams& params) {
  ISprite* sprite = lookup();
  if (sprite == nullptr) sprite = &NullSprite::instance();
  sprite->draw(x, y, 0, &params);
}

}  // namespace

void queue_mote(std::int32_t x, std::int32_t y, std::int32_t tile_x, std::int32_t tile_y) {
  if (queue().size() >= kMaxMoteRequests) return;
  queue().push_back({x, y, tile_x, tile_y});
}

void clear_motes() { queue().clear(); }

const std::vector<MoteRequest>& mote_queue() { return queue(); }

std::array<MotePlacement, kMotesPerRequest> mote_layout(const MoteRequest& r, float t) {
  constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
  const float s = static_cast<float>(r.tile_x) * 127.1f + static_cast<float>(r.tile_y) * 311.7f;
  const auto h = [s](int k) {
    return fract(std::sin(static_cast<float>(k) * 74.7f + s) * 43758.547f);
  };
  std::array<MotePlacement, kMotesPerRequest> motes;
  for (int i = 200; i < 200 + kMotesPerRequest; ++i) {
    const float a = h(i - 200) * two_pi;
    const float radius = std::sqrt(h(i - 100));
    const float p = h(i) * two_pi;
    const float m = h(i + 100) * 10.0f + 3.0f;
    const float w = (h(i + 200) * 0.9f + 0.6f) * t;
    MotePlacement& mote = motes[static_cast<std::size_t>(i - 200)];
    mote.x = static_cast<std::int32_t>(std::cos(w * 0.7f + p) * m +
                                       (std::cos(a) * 82.0f * radius + static_cast<float>(r.x)));
    mote.y = static_cast<std::int32_t>(
        std::sin(p * 1.3f + w * 0.5f) * m * 0.7f +
        (std::sin(a) * 52.0f * radius + (static_cast<float>(r.y) - 100.0f)));
    mote.brightness = std::fabs(std::sin(w * 0.8f + p)) * 0.65f + 0.35f;
  }
  return motes;
}

void draw_motes_with(const std::function<ISprite*()>& effect_sprite_zero,
                     const std::function<std::uint32_t()>& elapsed_ms) {
  if (queue().empty() || !effect_sprite_zero || effect_sprite_zero() == nullptr) {
    clear_motes();
    return;
  }
  MotePassGuard guard;
  render::ViewProjectionState& view = render::view_projection_state();
  // The motes follow the 3D map view whenever it is on, also outside its
  // world pass, and never through an anchor left by an earlier pass.
  view.drawing_in_view = true;
  view.suspension_count = 0;
  view.options.anchor_locked = false;
  view.options.anchor_lock_request = false;
  view.options.depth_refinement = false;
  view.options.ground_aligned = false;
  view.options.scale_override = false;
  view.options.terrain_lift = false;
  view.options.height_ramp = false;

  const float t = static_cast<float>(elapsed_ms()) / 1000.0f * 1.7f;

  SpriteDrawParams halo;
  halo.tint = true;
  halo.tint_r = 200;
  halo.tint_g = 240;
  halo.tint_b = 106;
  halo.blend_mode = 1;
  halo.scale = 0.55f;
  SpriteDrawParams core = halo;
  core.scale = 0.16f;

  // By index: a draw that queues more must not move the request under us.
  for (std::size_t i = 0; i < queue().size(); ++i) {
    const MoteRequest r = queue()[i];
    const render::ViewOptions remembered = view.options;
    render::ViewOptions anchored;
    anchored.anchor_locked = true;
    anchored.anchor_x = static_cast<float>(r.x);
    anchored.anchor_y = static_cast<float>(r.y);
    view.options = anchored;
    for (const MotePlacement& mote : mote_layout(r, t)) {
      halo.alpha = mote.brightness * 0.18f;
      draw_frame_zero(effect_sprite_zero, mote.x - 6, mote.y - 5, halo);
      core.alpha = mote.brightness;
      draw_frame_zero(effect_sprite_zero, mote.x - 1, mote.y - 1, core);
    }
    view.options = remembered;
  }
}

}  // namespace qm::shared::sprite
