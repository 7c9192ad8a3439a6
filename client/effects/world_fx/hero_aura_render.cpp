// Drawing the hero aura's particles: one quad per particle from the sprite
// set's atlas, batched by blend layer (and, in the 3D map view, by 32-pixel
// ground bins so each bin stands upright at its own point), streamed through
// one reusable vertex buffer when the GPU has them.
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexBuffer.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/sprite_fx/viderid_resources.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/hero_aura_batches.h"
#include "client/effects/world_fx/world_fx_geometry.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"
#include "platform/environment.h"

namespace qm::shared::effects {

namespace {

using qm::client::viderid_fx::make_color_from_floats;
// Turns an aura's particles into textured quads and draws them. render_particles picks one of two
// paths, and both run the same build_quads with a different sink: the flat path fills three
// arrays, the other sorts quads into ground bins that each get their own anchor. Either way
// draw_batch sends the arrays out, through the shared vertex buffer when it is enabled. The
// arrays, bins and buffer are shared by all auras, so one aura must be built and drawn before the
// next begins. On dark maps a light is pushed as well.
constexpr float kPi = 3.14159265f;
constexpr float kBinSize = 32.0f;
// Bins are found by linear search; past this many, the ones the previous
// call left unused go, so a long walk over the map does not pile them up.
constexpr std::size_t kBinsKept = 64;

// build_quads passes the key count 3 by hand for both curves, so adding a key here means changing
// it there too.
constexpr CurveKey kSizeCurve[] = {{0.0f, 0.47f, 0.6f, 0.6f}, {0.9f, 0.92f, 0.6f, 0.6f}, {1.0f, 1.08f, 1.6f, 1.6f}};
constexpr CurveKey kAlphaCurve[] = {{0.0f, 0.01f, 4.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.3f, -1.3f}};

// Listed in drawing order.
enum Layer { kFirstAlpha, kAdditive, kLastAlpha };

sf::FloatRect atlas_frame(const HeroAuraSpriteSet& set, int frame) {
  // An unknown frame gives an empty rectangle instead of reading past the atlas table.
  if (frame < 0 || frame >= kAtlasFrames) return {};
  const qm::shared::sprite::FrameRect& r = set.atlas_rects[static_cast<std::size_t>(frame)];
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
          static_cast<float>(r.height)};
}

// The cell (column, row) of a grid of `columns` x `columns` cells over `frame`.
sf::FloatRect grid_cell(const sf::FloatRect& frame, int columns, int cell, const AuraTrimBox& box) {
  // The box edges are fractions of a cell. In a 512-pixel frame with 8 columns, cell 10 is column
  // 2, row 1, so it starts at 128, 64 before trimming.
  const float w = frame.width / static_cast<float>(columns);
  const float h = frame.height / static_cast<float>(columns);
  const float left = frame.left + static_cast<float>(cell % columns) * w;
  const float top = frame.top + static_cast<float>(cell / columns) * h;
  return {left + box.left * w, top + box.top * h, (box.right - box.left) * w, (box.bottom - box.top) * h};
}

float life_fraction(const AuraParticle& p) {
  // A life of zero counts as finished, which avoids dividing by it. The cap at 1 below keeps 1 - t
  // from going negative in the fades.
  if (!(p.life > 0.0f)) return 1.0f;
  return std::min(p.age / p.life, 1.0f);
}

// The three cases are the flame frames the kinds use. A new flame frame needs its own table here,
// or it is drawn untrimmed.
int trim_table_of(int frame) {
  switch (frame) {
    case 0: return 0;
    case 1: return 1;
    case 8: return 2;
    default: return -1;
  }
}

// Builds every quad of one aura into the arrays `sink` hands out:
// sink.array(layer, particle) for a particle's quad, sink.glows() for the
// region glows.
template <class Sink>
void build_quads(const HeroAuraSpriteSet& set, const AuraState& state, int kind, const AuraShape& shape,
                 int x, int y, std::uint32_t now, float a, float camera_x, float camera_y, Sink& sink) {
  if (!set.loaded) return;
  const AuraKindParams& p = aura_kind_params(kind);
  const auto& lists = state.particles.lists;
  // Takes particles from world pixels back to screen pixels.
  const auto screen = [&](const AuraParticle& q) { return sf::Vector2f(q.x - camera_x, q.y - camera_y); };

  const sf::FloatRect smoke = atlas_frame(set, 6);
  for (const AuraParticle& q : lists[1]) {
    const float t = life_fraction(q);
    // Smoke doubles in size over its life, from 0.6 to 1.2 times, while a sine fades it in and
    // out.
    const float half = (0.6f * t + 0.6f) * q.size * kAuraBodyUnit * 0.5f;
    append_rotated_quad(sink.array(kFirstAlpha, q), screen(q), half, half, q.angle, smoke,
                        make_color_from_floats(0.25f, 0.32f, 0.45f, std::sin(t * kPi) * 0.3f * a));
  }

  const sf::FloatRect glow = atlas_frame(set, p.glow_frame);
  for (const AuraParticle& q : lists[4]) {
    const float t = life_fraction(q);
    // Grows from 0.8 to 1.2 times its size; the sine alpha is zero at birth and at the end of
    // life, so glows do not pop.
    const float half = (0.4f * t + 0.8f) * q.size * kAuraBodyUnit;
    append_rotated_quad(sink.array(kAdditive, q), screen(q), half, half, 0.0f, glow,
                        make_color_from_floats(p.glow_colour.r, p.glow_colour.g, p.glow_colour.b,
                                               std::sin(t * kPi) * p.l4_alpha_factor * a));
  }

  const sf::FloatRect flames = atlas_frame(set, p.l0_frame);
  const int trim_table = set.trim_on ? trim_table_of(p.l0_frame) : -1;
  for (const AuraParticle& q : lists[0]) {
    const float t = life_fraction(q);
    // At speed 2 the 64 cells play twice in one life. Halfway, a flame that began at cell 10 is at
    // 64 + 10 = 74, which wraps to cell 10 again.
    int c = static_cast<int>(std::trunc(t * 64.0f * p.l0_animation_speed + static_cast<float>(q.cell))) % 64;
    if (c < 0) c += 64;
    const AuraTrimBox box = trim_table >= 0 ? set.trim[static_cast<std::size_t>(trim_table)][static_cast<std::size_t>(c)]
                                            : AuraTrimBox{};
    // The 0.5 makes this a half extent, as append_rotated_quad is given everywhere here.
    const float base = interpolate_curve(kSizeCurve, 3, t) * q.size * kAuraBodyUnit * 0.5f * p.l0_draw_scale;
    const float qw = base * p.l0_width_factor;
    const float qh = base * p.l0_height_factor;
    // The trimmed box is off the cell's centre: turn its offset with the quad.
    const float ox = (box.left + box.right - 1.0f) * qw;
    // A box from 0.25 to 0.5 has its middle at 0.375 of the cell, a quarter of the half height
    // above the centre: (0.75 - 1) * qh = -0.25 * qh.
    const float oy = (box.top + box.bottom - 1.0f) * qh;
    const float cs = std::cos(q.angle);
    const float sn = std::sin(q.angle);
    const sf::Vector2f centre = screen(q) + sf::Vector2f(ox * cs - oy * sn, ox * sn + oy * cs);
    const sf::Color colour =
        p.l0_tinted ? make_color_from_floats(1.0f, p.l0_green_start - t * p.l0_green_drop,
                                             p.l0_blue_start - t * p.l0_blue_drop,
                                             interpolate_curve(kAlphaCurve, 3, t) * p.l0_alpha_factor * a)
                    : make_color_from_floats(1.0f, 1.0f, 1.0f,
                                             interpolate_curve(kAlphaCurve, 3, t) * p.l0_alpha_factor * a);
    // The quad shrinks by the same box as the texture cell, so trimming cuts empty margin without
    // stretching the flame.
    append_rotated_quad(sink.array(kAdditive, q), centre, (box.right - box.left) * qw,
                        (box.bottom - box.top) * qh, q.angle, grid_cell(flames, 8, c, box), colour);
  }

  const sf::FloatRect spark = atlas_frame(set, 3);
  // Two by two atlas pixels from the middle of the spark frame, so a dot takes one even colour.
  const sf::FloatRect dot(spark.left + spark.width * 0.5f - 1.0f, spark.top + spark.height * 0.5f - 1.0f, 2.0f, 2.0f);
  const sf::FloatRect streak = atlas_frame(set, 4);
  for (const AuraParticle& q : lists[2]) {
    const float t = life_fraction(q);
    const sf::Vector2f at = screen(q);
    // Swings between 0.2 and 1, so a spark dims but does not blink out.
    const float twinkle = 0.4f * std::sin(2.0f * q.phase) + 0.6f;
    if (p.l2_dots) {
      // Snapping to whole pixels makes the dot cover exactly one: x 100.4 rounds to 100 and the
      // quad spans 100 to 101. Unsnapped, it would straddle its neighbours.
      const sf::Vector2f corner(std::round(at.x), std::round(at.y));
      append_rotated_quad(sink.array(kAdditive, q), corner + sf::Vector2f(0.5f, 0.5f), 0.5f, 0.5f, 0.0f, dot,
                          make_color_from_floats(p.l2_dot_colour.r, p.l2_dot_colour.g, p.l2_dot_colour.b,
                                                 twinkle * (1.0f - t) * 0.9f * a));
    } else if (p.l2_glow_sprites) {
      const float half = q.size * 1.4f * kAuraBodyUnit;
      append_rotated_quad(sink.array(kAdditive, q), at, half, half, 0.0f, spark,
                          make_color_from_floats(1.0f, 1.0f, 1.0f, twinkle * (1.0f - t) * a));
    } else {
      // The floor keeps a motionless spark from dividing by zero below.
      const float speed = std::max(std::hypot(q.vx, q.vy), 0.0001f);
      // A streak stretches with speed but is at least five sizes long: for size 0.02 the speed
      // takes over above 2.
      const float length = std::max(0.05f * speed, 5.0f * q.size) * kAuraBodyUnit;
      const float dx = q.vx / speed;
      const float dy = q.vy / speed;
      // Local x runs along the velocity, so the frame's left edge is the tail.
      append_rotated_quad(sink.array(kAdditive, q), at - sf::Vector2f(dx, dy) * (length * 0.5f), length * 0.5f,
                          q.size * 4.0f * kAuraBodyUnit * 0.5f, std::atan2(dy, dx), streak,
                          make_color_from_floats(1.0f, 1.0f, 1.0f, (1.0f - t * t) * a));
    }
  }

  const sf::FloatRect flicker = atlas_frame(set, p.l3_frame);
  const Layer flicker_layer = p.l3_last_alpha ? kLastAlpha : kAdditive;
  for (const AuraParticle& q : lists[3]) {
    const float t = life_fraction(q);
    // Fades in over the first tenth of life, so at t = 0.05 it is at half strength, then falls
    // away to zero at the end.
    const float fade = std::pow(1.0f - t, 0.7f) * std::min(t / 0.1f, 1.0f);
    const float f = std::sin(q.age * 40.0f + q.phase);
    // The cell changes every 0.06 s. At age 0.15 two changes have passed, so a start at cell 3
    // shows (3 + 2) % 4 = 1.
    int c = (q.cell + static_cast<int>(std::trunc(q.age / 0.06f))) % 4;
    if (c < 0) c += 4;
    const float half = q.size * kAuraBodyUnit * 0.5f;
    append_rotated_quad(sink.array(flicker_layer, q), screen(q), half, half, q.angle,
                        grid_cell(flicker, 2, c, AuraTrimBox{}),
                        make_color_from_floats(p.l3_colour.r, p.l3_colour.g, p.l3_colour.b,
                                               (0.45f * f + 0.55f) * fade * p.l3_alpha_factor * a));
  }

  if (p.region_glow_intensity > 0.0f) {
    // In double because a float holding a long uptime in seconds is too coarse for these fast sine
    // waves.
    const double tau = static_cast<double>(now) / 1000.0;
    for (int i = 0; i < 4; ++i) {
      const float factor = p.region_glow_factors[static_cast<std::size_t>(i)];
      // A region with no pixels has no meaningful centroid to put a glow on.
      if (shape.regions[static_cast<std::size_t>(i)].empty() || !(factor > 0.0f)) continue;
      const AuraPoint& c = shape.centroids[static_cast<std::size_t>(i)];
      const sf::Vector2f centre(static_cast<float>(x) + c.x, static_cast<float>(y) + c.y);
      const float half = (i == 0 ? p.head_glow_size : p.limb_glow_size) * 0.82f * kAuraBodyUnit;
      // The index shifts both waves, so the regions do not pulse in step. The product stays within
      // -1 and 1, which makes the factor below run from 0.5 to 1.
      const float wave = static_cast<float>(std::sin(2.1 * i + 17.0 * tau) * std::sin(i + 7.3 * tau));
      float intensity = (0.25f * wave + 0.75f) * p.region_glow_intensity * factor * a;
      // A colour channel cannot exceed 1, so stronger light is stacked from several additive
      // quads: 1.4 becomes one at full strength and one at 0.4.
      while (intensity > 0.01f) {
        const float k = std::min(intensity, 1.0f);
        append_rotated_quad(sink.glows(), centre, half, half, 0.0f, glow,
                            make_color_from_floats(k * p.glow_colour.r, k * p.glow_colour.g, k * p.glow_colour.b,
                                                   1.0f));
        intensity -= 1.0f;
      }
    }
  }
}

// Ignores the particle: on the flat view position does not matter, and the region glows share the
// additive array.
struct FlatSink {
  AuraBatches& out;
  sf::VertexArray& array(Layer layer, const AuraParticle&) {
    return layer == kFirstAlpha ? out.first_alpha : layer == kLastAlpha ? out.last_alpha : out.additive;
  }
  sf::VertexArray& glows() { return out.additive; }
};

// The quads of one ground square, with the running sums for their mean anchor. The contents count
// only while `call` equals the current call; otherwise they are leftovers awaiting reuse.
struct Bin {
  int key_x = 0, key_y = 0;
  std::uint64_t call = 0;  // the call that last used it
  double sum_x = 0.0, sum_y = 0.0;
  int count = 0;
  AuraBatches arrays;
};

// One instance serves every aura, so the arrays keep their memory from draw to draw.
struct RenderStatics {
  AuraBatches flat;
  std::vector<Bin> bins;
  sf::VertexArray region_glows{sf::Triangles};
  std::uint64_t call = 0;
  // The vertex-buffer path: decided at the first draw, the buffer made there.
  bool vbo_decided = false;
  bool vbo_on = false;
  sf::VertexBuffer* buffer = nullptr;  // never destroyed at exit: it may outlive the GL context
};

RenderStatics& statics() {
  static RenderStatics s;
  return s;
}

// The bins must go together with the counter: once it restarts, an old bin's number could match a
// new call and its stale quads would be drawn.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  RenderStatics& s = statics();
  delete s.buffer;
  s.buffer = nullptr;
  s.vbo_decided = s.vbo_on = false;
  s.bins.clear();
  s.call = 0;
});

struct BinSink {
  RenderStatics& s;
  sf::VertexArray& array(Layer layer, const AuraParticle& q) {
    // Floor and not a plain cast, so squares left of zero stay apart: -5 goes to bin -1, where a
    // cast would merge it into bin 0.
    const int kx = static_cast<int>(std::floor(q.anchor_x / kBinSize));
    const int ky = static_cast<int>(std::floor(q.anchor_y / kBinSize));
    auto it = std::find_if(s.bins.begin(), s.bins.end(), [&](const Bin& b) { return b.key_x == kx && b.key_y == ky; });
    if (it == s.bins.end()) {
      // Growing the vector can move the bins, so an array reference handed out earlier is valid
      // only until the next call. build_quads uses each one at once.
      s.bins.emplace_back();
      it = s.bins.end() - 1;
      it->key_x = kx;
      it->key_y = ky;
    }
    Bin& bin = *it;
    // A bin is emptied on its first use in a call, not up front, so untouched bins cost nothing.
    if (bin.call != s.call) {
      bin.call = s.call;
      bin.sum_x = bin.sum_y = 0.0;
      bin.count = 0;
      bin.arrays.additive.clear();
      bin.arrays.first_alpha.clear();
      bin.arrays.last_alpha.clear();
    }
    bin.sum_x += q.anchor_x;
    bin.sum_y += q.anchor_y;
    ++bin.count;
    return layer == kFirstAlpha ? bin.arrays.first_alpha : layer == kLastAlpha ? bin.arrays.last_alpha
                                                                               : bin.arrays.additive;
  }
  sf::VertexArray& glows() { return s.region_glows; }
};

// The view record set to upright drawing anchored at one screen point for
// one scope, given back also when the draw fails.
class UprightAnchor {
 public:
  // The state is saved in the initializer, before the options below are overwritten.
  UprightAnchor(float x, float y) : saved_(qm::shared::render::save_sprite_draw_state()) {
    qm::shared::render::ViewOptions& o = qm::shared::render::view_projection_state().options;
    // Starts from default options so that no setting of the surrounding view leaks into the
    // upright drawing.
    o = qm::shared::render::ViewOptions{};
    o.anchor_locked = true;
    o.anchor_lock_request = true;
    o.anchor_x = x;
    o.anchor_y = y;
  }
  ~UprightAnchor() { qm::shared::render::restore_sprite_draw_state(saved_); }
  // A copy would restore the saved state a second time, perhaps in the middle of another anchor's
  // scope.
  UprightAnchor(const UprightAnchor&) = delete;
  UprightAnchor& operator=(const UprightAnchor&) = delete;

 private:
  qm::shared::render::SpriteDrawState saved_;
};

void push_map_light(int kind, const AuraShape& shape, int x, int y, float a) {
  // Defaults for the first kind. The third keeps its radius and red, and strength follows the
  // aura's opacity: a = 0.5 gives the first kind 20.
  int radius = 110, strength = static_cast<int>(40.0f * a), red = 255, green = 150, blue = 70;
  if (kind == 2) {
    radius = 100, strength = static_cast<int>(35.0f * a), red = 120, green = 170, blue = 255;
  } else if (kind == 3) {
    strength = static_cast<int>(36.0f * a), green = 70, blue = 45;
  }
  const int lx = static_cast<int>(static_cast<float>(x) + shape.centre_x);
  // Set 30 pixels above the bottom of the body.
  const int ly = static_cast<int>(static_cast<float>(y) + shape.bottom - 30.0f);
  push_projected_light(static_cast<float>(lx), static_cast<float>(ly), static_cast<float>(radius), strength, red,
                       green, blue, 0.0f, 1.0f);
}

}  // namespace

void build_aura_arrays(const AuraState& state, int kind, const AuraShape& shape, int x, int y, std::uint32_t now,
                       float a, float camera_x, float camera_y, AuraBatches& out) {
  // Cleared before build_quads checks the sprite set, so an unloaded set leaves empty arrays and
  // not the previous aura's quads.
  out.additive.clear();
  out.first_alpha.clear();
  out.last_alpha.clear();
  FlatSink sink{out};
  build_quads(HeroAura::sprite_set(), state, kind, shape, x, y, now, a, camera_x, camera_y, sink);
}

void HeroAura::render_particles(CGame& game, AuraState& state, int kind, const AuraShape& shape, int x, int y,
                                std::uint32_t now, float a) {
  const HeroAuraSpriteSet& set = sprite_set();
  if (!set.loaded) return;
  RenderStatics& s = statics();
  const float camera_x = static_cast<float>(game.camera.x);
  const float camera_y = static_cast<float>(game.camera.y);
  qm::shared::render::SFMLRenderer* renderer = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  // Without the atlas (a set filled by hand) the quads are built, not drawn.
  sf::RenderTarget* target =
      renderer != nullptr && set.atlas != nullptr ? renderer->current_target() : nullptr;

  // The atlas pointer may be null here; target is then null too, and nothing is drawn with these
  // states.
  sf::RenderStates alpha(sf::BlendAlpha);
  alpha.texture = set.atlas.get();
  sf::RenderStates additive(additive_blend());
  additive.texture = set.atlas.get();
  const float body_x = static_cast<float>(x) + shape.centre_x;
  const float body_y = static_cast<float>(y) + shape.bottom;

  if (!qm::shared::render::hd_sprites_enabled()) {
    build_aura_arrays(state, kind, shape, x, y, now, a, camera_x, camera_y, s.flat);
    if (renderer != nullptr && target != nullptr) {
      // Alpha and additive blending do not commute, so the order matters: smoke lies under the
      // light, the dark flicker over it.
      draw_batch(*renderer, *target, s.flat.first_alpha, alpha, body_x, body_y);
      draw_batch(*renderer, *target, s.flat.additive, additive, body_x, body_y);
      draw_batch(*renderer, *target, s.flat.last_alpha, alpha, body_x, body_y);
    }
  } else {
    // Raised before any bin is used. A new bin starts at 0, so it never matches the current call
    // and is reset on first use.
    ++s.call;
    if (s.bins.size() > kBinsKept) {
      // Each aura drawn is one call, so this keeps just the bins of the aura drawn before this
      // one. The limit is tested only here, and a single call may go past it.
      const std::uint64_t previous = s.call - 1;
      std::erase_if(s.bins, [&](const Bin& b) { return b.call != previous; });
    }
    s.region_glows.clear();
    BinSink sink{s};
    build_quads(set, state, kind, shape, x, y, now, a, camera_x, camera_y, sink);
    if (renderer != nullptr && target != nullptr) {
      for (const Bin& bin : s.bins) {
        // Bins from earlier calls stay in the list with their old vertices and must be skipped.
        if (bin.call != s.call || bin.count == 0) continue;
        // The mean anchor of the bin's quads, turned to screen pixels. It tracks where the
        // particles stand better than the corner of the square would.
        const float ax = static_cast<float>(bin.sum_x / bin.count) - camera_x;
        const float ay = static_cast<float>(bin.sum_y / bin.count) - camera_y;
        // Lives for one pass of the loop, so the view options are restored before the next bin
        // saves them.
        const UprightAnchor anchor(ax, ay);
        draw_batch(*renderer, *target, bin.arrays.first_alpha, alpha, ax, ay);
        draw_batch(*renderer, *target, bin.arrays.additive, additive, ax, ay);
      }
      // Drawn once for the whole body, outside any upright anchor, so the caller's view options
      // apply.
      draw_batch(*renderer, *target, s.region_glows, additive, body_x, body_y);
      // A second pass, so the dark quads of each bin cover the additive quads of all bins and the
      // region glows. Drawn in the first loop, they would be lit over by later bins.
      for (const Bin& bin : s.bins) {
        if (bin.call != s.call || bin.count == 0 || bin.arrays.last_alpha.getVertexCount() == 0) continue;
        const float ax = static_cast<float>(bin.sum_x / bin.count) - camera_x;
        const float ay = static_cast<float>(bin.sum_y / bin.count) - camera_y;
        const UprightAnchor anchor(ax, ay);
        draw_batch(*renderer, *target, bin.arrays.last_alpha, alpha, ax, ay);
      }
    }
  }

  // Does not depend on a render target, so the light is pushed even when no quad was drawn.
  if (is_current_map_dark(&game)) push_map_light(kind, shape, x, y, a);
}

bool HeroAura::vertex_buffer_enabled() {
  RenderStatics& s = statics();
  if (!s.vbo_decided) {
    // Set first and kept until a static reset, so the variable is read once and later changes to
    // it have no effect.
    s.vbo_decided = true;
    const std::optional<std::string> value = platform::get_env("QMVRN_AURA_VBO");
    // Only a value beginning with 0 turns the buffer off; unset or empty leaves the choice to what
    // the GPU supports.
    const bool off = value.has_value() && !value->empty() && (*value)[0] == '0';
    s.vbo_on = !off && sf::VertexBuffer::isAvailable();
  }
  return s.vbo_on;
}

void HeroAura::draw_batch(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target,
                          const sf::VertexArray& vertices, const sf::RenderStates& states, float anchor_x,
                          float anchor_y) {
  const std::size_t count = vertices.getVertexCount();
  // Also protects the &vertices[0] below, which needs at least one vertex.
  if (count == 0) return;
  if (vertex_buffer_enabled()) {
    RenderStatics& s = statics();
    if (s.buffer == nullptr) s.buffer = new sf::VertexBuffer(sf::Triangles, sf::VertexBuffer::Stream);
    // Storage is made anew only when the vertex count changes; a batch of equal size just
    // overwrites it.
    const bool sized = s.buffer->getVertexCount() == count || s.buffer->create(count);
    // The count must match the buffer's size, as the whole buffer is drawn. If sizing or upload
    // fails, the plain array is drawn below, so the batch is not lost.
    if (sized && s.buffer->update(&vertices[0], count, 0)) {
      qm::shared::render::draw_vertex_array_hd(renderer, target, *s.buffer, states, anchor_x, anchor_y);
      return;
    }
  }
  qm::shared::render::draw_vertex_array_hd(renderer, target, vertices, states, anchor_x, anchor_y);
}

}  // namespace qm::shared::effects
