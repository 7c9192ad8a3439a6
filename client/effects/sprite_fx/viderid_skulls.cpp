// The Viderid's seven skulls: their orbit, their trails and the three
// arrays each layer is drawn from.
#include "client/effects/sprite_fx/viderid_expiry.h"
#include "client/effects/sprite_fx/viderid_skulls.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/viderid_fog.h"
#include "client/effects/sprite_fx/viderid_resources.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/world/render/entity_render_state.h"

namespace qm::client::viderid_fx {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Caps the simulated time per update, so after a long gap a skull adds at most 10 smoke puffs.
constexpr float kMaxDt = 0.05f;
constexpr float kMaxStep = 64.0f;  // a longer step in one frame is a jump
// Sheet layout in pixels: skulls fill 7 columns by 3 rows of 128 from the top left, the 8 x 8
// smoke cells start at y 384, and the glow cell sits to their right.
constexpr float kSkullCell = 128.0f;
constexpr float kSmokeCell = 64.0f;
constexpr float kGlowU = 512.0f, kGlowV = 384.0f;

std::uint32_t g_last_purge = 0;

std::unordered_map<std::uint16_t, VideridSkullState>& state_map() {
  static std::unordered_map<std::uint16_t, VideridSkullState> m;
  return m;
}

// Reused across frames and bosses; created on first draw.
struct LayerArrays {
  sf::VertexArray smoke{sf::Triangles};
  sf::VertexArray glow{sf::Triangles};
  sf::VertexArray skulls{sf::Triangles};
};
LayerArrays& layer_arrays() {
  static LayerArrays a;
  return a;
}

void reset_statics() {
  state_map().clear();
  g_last_purge = 0;
}
// Registers the reset while statics are initialised; the value itself is not read.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_statics);

float r() { return qm::shared::rand_fraction(); }

double hash(int i, double k) {
  const double v = std::sin(static_cast<double>(i) * 127.1 + k) * 43758.5453;
  return v - std::floor(v);
}



}  // namespace

std::unordered_map<std::uint16_t, VideridSkullState>& skull_states() { return state_map(); }

// Depends on nothing but the index and time, so update can ask for an earlier moment to get a
// velocity. Depth is the sine that also drives y, so the near half of the ellipse is the lower
// one.
SkullOrbit skull_orbit(int i, double t) {
  const double h1 = hash(i, 311.7);
  const double h2 = hash(i, 623.4);
  const double h3 = hash(i, 935.1);
  const double h4 = hash(i, 1246.8);
  // Between 3.5 and 6.5 seconds per turn.
  const double period = ((h2 - 0.5) * 0.6 + 1.0) * 5.0;
  const double angle = t * kTwoPi / period + static_cast<double>(i) * kTwoPi / 7.0 + h4 * 2.0;
  // Between 52 and 108 pixels sideways, and half that vertically.
  const double radius = ((h1 - 0.5) * 0.7 + 1.0) * 80.0;
  const double depth = std::sin(angle);
  // The orbit's centre lies 45 to 105 pixels above the boss's point, and each skull bobs by 40
  // pixels every 3 seconds.
  const double y = radius * 0.5 * depth - ((h3 - 0.5) * 60.0 + 75.0) +
                   std::sin(t * kTwoPi / 3.0 + static_cast<double>(i) * 1.7) * 40.0;
  return {static_cast<float>(std::cos(angle) * radius), static_cast<float>(y), static_cast<float>(depth)};
}

// Column 0 is hard right, 3 upright and 6 hard left. The sign of vy is dropped, so rising and
// falling look alike. Velocity (30, 40) gives 26.6 degrees, rounded to 20, hence column 2; a skull
// at rest gets 3.
int skull_column(float vx, float vy) {
  const float degrees = std::atan2(vx, std::max(std::fabs(vy), 0.001f) * 1.5f) / kDegrees;
  const int tilt = std::clamp(static_cast<int>(std::round(degrees / 20.0f)) * 20, -60, 60);
  return (60 - tilt) / 20;
}

// Corners run top left, top right, bottom right, bottom left before turning, the order
// append_corner_quad expects for its texture corners.
Corners square_corners(float x, float y, float half_size, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const auto corner = [&](float dx, float dy) {
    return sf::Vector2f(x + dx * c - dy * s, y + dx * s + dy * c);
  };
  const float h = half_size;
  return {corner(-h, -h), corner(h, -h), corner(h, h), corner(-h, h)};
}

void append_corner_quad(sf::VertexArray& array, const Corners& corners, float u, float v, float cell_size,
                        const sf::Color& colour) {
  const sf::Vector2f uv[4] = {{u, v}, {u + cell_size, v}, {u + cell_size, v + cell_size}, {u, v + cell_size}};
  for (int i : {0, 1, 2, 0, 2, 3}) array.append(sf::Vertex(corners[i], colour, uv[i]));
}

sf::Vector2f boss_velocity(float dx, float dy, float dt) {
  // A dt of 0 marks the first update, when the old position is still the default and the
  // difference means nothing.
  if (!(dt > 0.0f) || std::fabs(dx) >= kMaxStep || std::fabs(dy) >= kMaxStep) return {0.0f, 0.0f};
  return {dx / dt, dy / dt};
}

// Expects `time` and the world position to be set for this frame already; draw_skulls_back does
// that.
void VideridSkullState::update(float dt, float boss_vx, float boss_vy) {
  for (int i = 0; i < kSkulls; ++i) {
    const SkullOrbit now = skull_orbit(i, time);
    const SkullOrbit before = skull_orbit(i, time - 0.05);
    Skull& s = skulls[static_cast<std::size_t>(i)];
    s.x = world_x + now.x;
    s.y = world_y + now.y;
    // Orbit speed from the last 0.05 seconds plus the boss's own, so the facing and the trail
    // follow the skull's whole motion.
    s.vx = (now.x - before.x) / 0.05f + boss_vx;
    s.vy = (now.y - before.y) / 0.05f + boss_vy;
    s.depth = now.depth;
    s.index = i;
    const float d = s.depth * 0.12f + 1.0f;
    // Stored in each puff at birth, so a trail stays in the layer it was laid in after its skull
    // crosses over.
    const std::uint8_t front = s.depth > 0.0f ? 1 : 0;

    float& acc = spawn_acc[static_cast<std::size_t>(i)];
    // 200 puffs a second whatever the frame rate: a 16 ms frame adds 3.2, spawns 3 and carries 0.2
    // over.
    acc += dt * 200.0f;
    while (acc >= 1.0f) {
      acc -= 1.0f;
      // The accumulator goes on draining at the cap, so no backlog bursts out once there is room
      // again.
      if (smoke.size() >= kSkullSmokeCap) continue;
      SkullSmoke p;
      p.x = (r() * 4.0f - 2.0f) * d + s.x;
      p.y = (r() * 4.0f + 2.0f) * d + s.y;
      // Drifts against the skull's motion at a fifth of its speed, with some scatter.
      p.vx = r() * 24.0f - 12.0f - s.vx * 0.2f;
      p.vy = r() * 20.0f - 6.0f - s.vy * 0.2f;
      p.life = (r() * 0.4f + 0.5f) * 0.9f;
      p.start_size = (r() * 4.0f + 9.0f) * d;
      p.end_size = (r() * 13.0f + 25.0f) * d;
      p.rotation = r() * 6.28f;
      p.spin = r() * 3.0f - 1.5f;
      p.cell = qm::shared::rand_value() % 64;
      p.front = front;
      smoke.push_back(p);
    }
    // A chance per update, not an accumulator: 0.64 at 16 ms, and never more than one spark per
    // skull in an update.
    if (dt * 40.0f > r() && smoke.size() < kSkullSmokeCap) {
      SkullSmoke p;
      p.x = r() * 2.0f - 1.0f + s.x;
      p.y = (r() * 4.0f + 13.0f) * d + s.y;
      p.vx = -s.vx * 0.1f;
      p.vy = 4.0f - s.vy * 0.1f;
      p.life = 0.18f;
      p.start_size = 19.0f * d;
      p.end_size = 26.0f * d;
      p.rotation = r() * 6.28f;
      p.spin = r() * 2.0f - 1.0f;
      p.cell = qm::shared::rand_value() % 64;
      p.front = front;
      p.kind = 1;
      smoke.push_back(p);
    }
  }
  // Puffs spawned above are moved and aged in this same pass.
  for (SkullSmoke& p : smoke) {
    p.age += dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    // Screen y grows downwards, so this makes the puffs rise faster with age.
    p.vy -= 8.0f * dt;
    p.rotation += p.spin * dt;
  }
  smoke.erase(std::remove_if(smoke.begin(), smoke.end(), [](const SkullSmoke& p) { return p.age >= p.life; }),
              smoke.end());
}

void build_skull_layer(const VideridSkullState& state, std::uint8_t layer, float view_x, float view_y,
                       sf::VertexArray& smoke, sf::VertexArray& glow, sf::VertexArray& skulls) {
  for (sf::VertexArray* a : {&smoke, &glow, &skulls}) {
    a->clear();
    a->setPrimitiveType(sf::Triangles);
  }
  for (const SkullSmoke& p : state.smoke) {
    // Checking the life also keeps the division below away from zero.
    if (p.front != layer || !(p.life > 0.0f)) continue;
    const float t = p.age / p.life;
    const float g = std::pow(t, 0.7f);
    const float half = (p.start_size + (p.end_size - p.start_size) * g) * 0.5f;
    // Fades in over the first 12% of the life, then out. A smoke puff peaks near 0.19 at t = 0.12.
    const float alpha = std::pow(std::max(1.0f - t, 0.0f), 1.3f) * std::min(t / 0.12f, 1.0f) *
                        (p.kind == 1 ? 0.45f : 0.5f) * 0.45f;
    // Steps through 40 cells in a lifetime, wrapping at 64: start cell 60 at t = 0.5 shows cell
    // 16.
    int cell = (p.cell + static_cast<int>(t * 40.0f)) % 64;
    if (cell < 0) cell += 64;
    const float u = static_cast<float>(cell % 8) * kSmokeCell;
    const float v = static_cast<float>(cell / 8 + 6) * kSmokeCell;
    const Corners corners = square_corners(p.x - view_x, p.y - view_y, half, p.rotation);
    append_corner_quad(smoke, corners, u, v, kSmokeCell, sf::Color(255, 112, 40, unit_byte(alpha)));
    append_corner_quad(glow, corners, u, v, kSmokeCell, sf::Color(255, 112, 40, unit_byte(alpha * 0.35f)));
  }
  // Three cycles a second for the skull's sheet row; the remainder keeps the angle small however
  // long the clock has run.
  const double phase = std::fmod(state.time * 3.0 * kTwoPi, kTwoPi);
  for (const Skull& s : state.skulls) {
    // Skulls go by their present depth, unlike the smoke, so one changes layer the moment it
    // crosses over.
    if ((s.depth > 0.0f ? 1 : 0) != layer) continue;
    const int column = skull_column(s.vx, s.vy);
    // The sine is spread over 0..3; its very peak would give row 3, which the limit brings back to
    // 2.
    const int row = std::min(
        static_cast<int>((std::sin(static_cast<double>(s.index) + phase) * 0.5 + 0.5) * 3.0), 2);
    const float size = (s.depth * 0.12f + 1.0f) * 13.0f * 256.0f / 176.0f;
    const float cx = s.x - view_x;
    const float cy = s.y - view_y;
    append_corner_quad(glow, square_corners(cx, cy, size * 0.7f, 0.0f), kGlowU, kGlowV, kSkullCell,
                       sf::Color(153, 61, 22, 63));
    // Leans by 0.15 degrees per pixel a second, so a vx of 100 gives -15 degrees, and stops at 25.
    const float angle = std::clamp(-s.vx * 0.15f, -25.0f, 25.0f) * kDegrees;
    append_corner_quad(skulls, square_corners(cx, cy, size * 0.5f, angle),
                       static_cast<float>(column) * kSkullCell, static_cast<float>(row) * kSkullCell,
                       kSkullCell, sf::Color(255, 255, 255, 115));
  }
}

void draw_skulls(CGame& game, VideridSkullState& state, std::uint8_t layer, int x, int y) {
  if (game.renderer == nullptr) {
    skull_texture();  // starts the sheet's load
    return;
  }
  qm::shared::render::SFMLRenderer* renderer = game.renderer->get_impl();
  if (renderer == nullptr || renderer->current_target() == nullptr) return;
  const sf::Texture* texture = skull_texture();
  if (texture == nullptr) return;
  LayerArrays& a = layer_arrays();
  build_skull_layer(state, layer, static_cast<float>(game.camera.x), static_cast<float>(game.camera.y),
                    a.smoke, a.glow, a.skulls);
  // Smoke lies lowest, then the glow, with the skulls on top.
  draw_textured(game, a.smoke, texture, sf::BlendAlpha, x, y);
  draw_textured(game, a.glow, texture, blend_additive_keep_alpha(), x, y);
  draw_textured(game, a.skulls, texture, sf::BlendAlpha, x, y);
}

// Has to run before draw_skulls_front in a frame: only this half creates and advances the state,
// while the front half draws what it finds.
void draw_skulls_back(CGame& game, const CEntityRenderState& object, int x, int y) {
  if (object.owner_type != kBossType) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  VideridSkullState& state = state_map()[object.object_id];
  const float wx = static_cast<float>(x + game.camera.x);
  const float wy = static_cast<float>(y + game.camera.y);
  const float dt =
      state.last_update == 0 ? 0.0f : std::min(static_cast<float>(now - state.last_update) / 1000.0f, kMaxDt);
  // Needs the previous world position, so it comes before the two assignments below.
  const sf::Vector2f velocity = boss_velocity(wx - state.world_x, wy - state.world_y, dt);
  state.world_x = wx;
  state.world_y = wy;
  state.last_update = now;
  state.last_seen = now;
  // Taken from the clock and not summed from dt, so the orbit ignores the step cap. The object id
  // shifts it by 0.397 seconds each, which keeps several bosses out of step.
  state.time = (static_cast<double>(now) + static_cast<double>(object.object_id) * 397.0) / 1000.0;
  state.update(dt, velocity.x, velocity.y);
  draw_skulls(game, state, 0, x, y);
  // Runs after last_seen is set, so the boss just drawn counts as seen.
  drop_unseen(state_map(), now, g_last_purge);
}

void draw_skulls_front(CGame& game, const CEntityRenderState& object, int x, int y) {
  if (object.owner_type != kBossType) return;
  auto it = state_map().find(object.object_id);
  // Looks up without inserting, so a boss whose back half was not drawn gets no empty state.
  if (it == state_map().end()) return;
  draw_skulls(game, it->second, 1, x, y);
}

}  // namespace qm::client::viderid_fx
