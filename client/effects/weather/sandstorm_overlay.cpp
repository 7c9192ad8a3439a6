/*
 * Draws a full-screen sandstorm over the finished scene: a warm multiply, haze, two scrolling
 * streak layers, a dusty vignette and whirlwinds of puffs and debris. draw_sandstorm_overlay runs
 * once per frame. It first lets step_sandstorm ease the intensity, then turns intensity and gusts
 * into a SandstormFrame, has build_sandstorm_passes fill one vertex list per pass, and draws the
 * lists in a fixed order. Intensity, scroll offsets, gust clock, random state and whirlwinds
 * persist in the single SandstormOverlay, while the textures are held apart from it and dropped
 * together with it on reset. A light focus can also bring the storm up when the weather itself
 * asks for none.
 */
#include "client/effects/weather/sandstorm_overlay.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/base/static_reset.h"
#include "client/effects/weather/light_focus.h"
#include "client/effects/weather/sandstorm_textures.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kWindAngle = 0.20943952f;  // 12 degrees
// Equals the rise, hold and fall in gust_pulse added up, 1.6 + 2.0 + 1.6 seconds; change them
// together, or the next gust is scheduled before the last has faded or long after.
constexpr float kGustLength = 5.2f;
constexpr float kTile = 32.0f;

// Indices into OverlayTextures::textures; kTextureCount must stay last because it sizes the array.
enum TextureSlot { kStreakA, kStreakB, kVignette, kPuff, kDebris, kTextureCount };

struct OverlayTextures {
  std::array<sf::Texture, kTextureCount> textures;
};

// Empty until the first frame that has both a storm and a render target, since creating an
// sf::Texture needs graphics work.
std::unique_ptr<OverlayTextures>& textures() {
  static std::unique_ptr<OverlayTextures> held;
  return held;
}

// The flag is never read; its initialiser is there to register the reset at start-up.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_sandstorm_overlay);

struct Tint {
  float r = 1.0f, g = 1.0f, b = 1.0f;
};

// Factors multiplied into the dust colours. By day they are 1; at night a red of 190 becomes 190 *
// 70 / 255, about 52, while blue loses least, so the dust turns dark and bluish. Alpha is not
// affected.
Tint tint_of(bool night) {
  if (!night) return {};
  return {70.0f / 255.0f, 78.0f / 255.0f, 118.0f / 255.0f};
}

// Clamps before adding the half that rounds, so the largest value is 255.5, which truncates to 255
// and cannot wrap round to 0.
sf::Uint8 channel(float value) {
  return static_cast<sf::Uint8>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

sf::Color tinted(float r, float g, float b, float alpha_fraction, const Tint& tint) {
  return sf::Color(channel(r * tint.r), channel(g * tint.g), channel(b * tint.b),
                   channel(alpha_fraction * 255.0f));
}

// Corners a, b, c, d clockwise from the top left; texture corners likewise.
void append_quad(std::vector<sf::Vertex>& out, const std::array<sf::Vector2f, 4>& p,
                 const std::array<sf::Vector2f, 4>& uv, sf::Color colour) {
  for (int i : {0, 1, 2, 0, 2, 3}) {
    out.emplace_back(p[static_cast<std::size_t>(i)], colour, uv[static_cast<std::size_t>(i)]);
  }
}

// Texture coordinates are in texels, as SFML expects, so tex_side is the side of the whole
// texture. The default 0 is for passes drawn without a texture.
void append_rect(std::vector<sf::Vertex>& out, float left, float top, float right, float bottom,
                 sf::Color colour, float tex_side = 0.0f) {
  append_quad(out, {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}},
              {{{0, 0}, {tex_side, 0}, {tex_side, tex_side}, {0, tex_side}}}, colour);
}

void append_centred(std::vector<sf::Vertex>& out, float cx, float cy, float half,
                    sf::Color colour, float tex_side) {
  append_rect(out, cx - half, cy - half, cx + half, cy + half, colour, tex_side);
}

float smooth01(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

// Stops at the first texture that fails, leaving the later slots unbuilt, so the result must be
// checked before any slot is drawn.
bool build_textures(OverlayTextures& held) {
  auto& t = held.textures;
  return make_noise_texture(t[kStreakA], 4, 11) && make_noise_texture(t[kStreakB], 5, 77) &&
         make_vignette_texture(t[kVignette]) && make_disc_texture(t[kPuff], kPuffSide, true) &&
         make_disc_texture(t[kDebris], kDebrisSide, false);
}

void step_focus(LightFocus& focus, float dt, int view_x, int view_y, std::uint32_t now,
                float& target, float& rise, float& fall) {
  if (!focus.active) return;
  // An expired focus is switched off here and no longer touches the target, so the intensity then
  // falls at the ordinary rate.
  if (now - focus.start > kLightFocusTimeoutMs) {
    focus.active = false;
    return;
  }
  // Moves a share of the remaining way each frame, so the focus slows as it nears its target; the
  // cap of 1 keeps a long step from overshooting.
  const float k = std::min(1.2f * dt, 1.0f);
  focus.current_x += (focus.target_x - focus.current_x) * k;
  focus.current_y += (focus.target_y - focus.current_y) * k;
  const auto& layout = qm::shared::render::get_screen_layout();
  // The middle of the view in tiles, the unit the focus position and radius are compared in.
  const float cx = (static_cast<float>(view_x) + 16.0f) / kTile + layout.logical_width / 64;
  const float cy = (static_cast<float>(view_y) + 16.0f) / kTile + (layout.logical_height - 53) / 64 + 1;
  const float distance = std::hypot(cx - focus.current_x, cy - focus.current_y);
  // 1 well inside the radius, falling to 0 at its edge over fall_width tiles. With radius 10,
  // width 4 and distance 8 the factor is 2 / 4 = 0.5. The lower bound of 1 on the width prevents a
  // division by zero.
  const float factor =
      std::clamp((focus.radius - distance) / std::max(focus.fall_width, 1.0f), 0.0f, 1.0f);
  // std::clamp lets NaN through, and a NaN here would spread into the intensity, so it becomes 0.
  focus.view_factor = std::isfinite(factor) ? factor : 0.0f;
  // The focus can only raise the target. During a sandstorm the target is already 1, which the
  // factor cannot exceed, so target and rates stay as they are.
  if (focus.view_factor > target) {
    target = focus.view_factor;
    rise = 0.4f;
    fall = 0.4f;
  }
}

// Screen base and scale of a whirlwind; false when it cannot be seen this frame.
bool whirlwind_screen_base(const Whirlwind& w, int view_x, int view_y, float& sx, float& sy,
                           float& k) {
  const WorldTurnView& view = world_turn_view();
  if (!view.on) {
    sx = w.x - static_cast<float>(view_x);
    sy = w.y - static_cast<float>(view_y);
    k = 1.0f;
    return true;
  }
  // In world pixels, where the 3D camera puts its eye.
  const float rx = w.x;
  const float ry = w.y + map3d::para_height(w.x, w.y);
  const float height = map3d::ground_height(rx, ry);
  float depth = 0.0f;
  if (!project_to_screen(view, rx, ry, height, sx, sy, depth)) return false;
  // Only the ground part of the camera's right axis is used, so the second point lies at the same
  // height as the base. The negated test below also rejects NaN.
  const float length = std::hypot(view.right[0], view.right[1]);
  if (!(length >= 0.0001f)) return false;
  float ox = 0.0f;
  float oy = 0.0f;
  if (!project_to_screen(view, rx + 10.0f * view.right[0] / length,
                         ry + 10.0f * view.right[1] / length, height, ox, oy, depth)) {
    return false;
  }
  // Screen pixels per world pixel at the base, measured by projecting a point 10 world pixels to
  // the side: if it lands 15 pixels away, k is 1.5. Whirlwinds at 0.01 or less are too small to
  // draw.
  k = std::hypot(ox - sx, oy - sy) / 10.0f;
  return k > 0.01f;
}

void update_whirlwinds(SandstormOverlay& o, float dt, int view_x, int view_y) {
  const auto& layout = qm::shared::render::get_screen_layout();
  const float vx = static_cast<float>(view_x);
  const float vy = static_cast<float>(view_y);
  for (int i = 0; i < kWhirlwindCount; ++i) {
    // The first update after a dry spell scatters every whirlwind over the screen; later ones
    // enter from the left.
    if (!o.whirlwinds_initialised) spawn_whirlwind(i, true, view_x, view_y);
    Whirlwind& w = o.whirlwinds[static_cast<std::size_t>(i)];
    const float v = whirlwind_scale(i, w.jitter);
    // Positions are world pixels, so whirlwinds keep their place when the camera moves. Larger
    // ones drift faster: at scale 2.05 the speed is 1.21 * 70, about 85 pixels per second.
    w.x += (0.8f + 0.2f * v) * 70.0f * dt;
    // The left limit of 600 lies well beyond the 160 at which a whirlwind re-enters, so a fresh
    // one is not replaced at once. The right margin grows with the scale so that a wide column is
    // fully out of view first.
    if (w.x > vx + layout.logical_width + 160.0f * v || w.x < vx - 600.0f || w.y < vy - 300.0f ||
        w.y > vy + layout.logical_height + 500.0f) {
      spawn_whirlwind(i, false, view_x, view_y);
    }
    w.phase += 6.0f * dt;
    for (WhirlwindPuff& p : w.puffs) {
      // t is the height within the column, 0 at the foot and 1 at the top. Puffs turn 1.1 times
      // per second at the foot and 0.6 at the top, and climb the column in about 4.5 seconds
      // before wrapping to the foot.
      p.angle += 2.0f * kPi * dt * (1.1f - 0.5f * p.t);
      p.t = std::fmod(p.t + 0.22f * dt, 1.0f);
    }
    for (WhirlwindDebris& d : w.debris) {
      d.angle += (5.0f + 4.0f * (1.0f - d.t)) * dt;
      d.t = std::fmod(d.t + 0.25f * dt, 1.0f);
    }
  }
  o.whirlwinds_initialised = true;
}

void build_whirlwinds(const SandstormOverlay& o, const SandstormFrame& frame, const Tint& tint,
                      SandstormPasses& out) {
  std::array<int, kWhirlwindCount> order{};
  for (int i = 0; i < kWhirlwindCount; ++i) order[static_cast<std::size_t>(i)] = i;
  // Whirlwinds further down the map are appended later and so cover those behind them; the stable
  // sort keeps equal ones from swapping between frames.
  std::stable_sort(order.begin(), order.end(), [&o](int a, int b) {
    return o.whirlwinds[static_cast<std::size_t>(a)].y < o.whirlwinds[static_cast<std::size_t>(b)].y;
  });
  for (int i : order) {
    const Whirlwind& w = o.whirlwinds[static_cast<std::size_t>(i)];
    float bx = 0.0f;
    float by = 0.0f;
    float k = 1.0f;
    if (!whirlwind_screen_base(w, frame.view_x, frame.view_y, bx, by, k)) continue;
    const float v = whirlwind_scale(i, w.jitter);
    for (const WhirlwindPuff& p : w.puffs) {
      // The funnel widens with height, and the sway and lean below are scaled by t too, so the
      // foot stays fixed on its ground point while the top swings.
      const float r = v * (4.0f + 14.0f * std::pow(p.t, 1.3f));
      const float sway = std::sin(4.0f * p.t + 0.6f * w.phase) * 10.0f * v * p.t;
      const float cx = bx + k * (sway + 14.0f * v * p.t + 0.75f * r * std::cos(p.angle));
      const float cy = by + k * (0.25f * r * std::sin(p.angle) - 140.0f * v * p.t);
      // The sine is 0 at both ends, which hides the jump when t wraps from 1 to 0. A positive sine
      // of the angle puts the puff lower on the screen, on the near side; the far side is dimmed
      // to 0.7.
      const float alpha = std::sin(kPi * p.t) * 0.225f * o.intensity *
                          (std::sin(p.angle) > 0.0f ? 1.0f : 0.7f);
      append_centred(out.puffs, cx, cy, k * p.size * v * (6.0f + 16.0f * p.t),
                     tinted(215, 174, 139, alpha, tint), kPuffSide);
    }
    for (const WhirlwindDebris& d : w.debris) {
      const float r = v * (4.0f + 14.0f * std::pow(d.t, 1.3f));
      const float sway = std::sin(4.0f * d.t + 0.6f * w.phase) * 10.0f * v * d.t;
      const float cx = bx + k * (sway + 14.0f * v * d.t + r * std::cos(d.angle));
      const float cy = by + k * (0.32f * r * std::sin(d.angle) - 140.0f * v * d.t);
      // Fades in over the lowest 8% of the column and out over the top 18%, again so that the wrap
      // of t is not seen.
      const float alpha = (1.0f - smooth01((d.t - 0.82f) / 0.18f)) * smooth01(d.t / 0.08f) *
                          (0.9f - 0.5f * d.t) * 0.45f * o.intensity;
      const sf::Color colour = d.dark ? tinted(118.25f, 95.7f, 76.45f, alpha, tint)
                                      : tinted(202.5f, 147.0f, 105.5f, alpha, tint);
      append_centred(out.debris, cx, cy, k * d.size * std::clamp(v, 0.7f, 1.6f), colour,
                     kDebrisSide);
    }
  }
}

}  // namespace

SandstormOverlay& sandstorm_overlay() {
  static SandstormOverlay overlay;
  return overlay;
}

// State and textures go together: freeing only the textures would leave textures_tried set, and
// they would not be built again.
void reset_sandstorm_overlay() {
  sandstorm_overlay() = SandstormOverlay{};
  textures().reset();
}

// A multiplicative generator modulo 2^31 - 1. Zero would stay zero forever, and the modulus itself
// would lead to zero, so both are replaced by the seed. All callers share one state, so adding or
// reordering a draw changes every value after it.
float storm_random(float a, float b) {
  std::uint32_t& state = sandstorm_overlay().random_state;
  if (state == 0 || state >= 2147483647u) state = kStormSeed;
  // Values above the largest multiple of 127 below 2^31 are drawn again; a
  // run of 64 of them cannot come out of this generator.
  for (int tries = 0; tries < 64; ++tries) {
    state = static_cast<std::uint32_t>(static_cast<std::uint64_t>(state) * 48271u % 2147483647u);
    if (state <= 2130706432u) break;
  }
  // 2130706432 is 127 * 2^24, so the division yields a whole number from 0 to 16777215, which a
  // float holds exactly, and u stays below 1.
  const std::uint32_t drawn = std::min(state, 2130706432u);
  const float u = static_cast<float>((drawn - 1) / 127) * (1.0f / 16777216.0f);
  return a + u * (b - a);
}

// Each higher index is a little smaller: with no jitter, index 0 gives 2.05 * 1.15 = 2.36 and
// index 2 gives 2.05. The floor of 0.2 keeps the scale positive.
float whirlwind_scale(int index, float jitter) {
  return 2.05f * std::max(0.2f, 1.0f + 0.15f * (1.0f - 0.5f * index + jitter));
}

void spawn_whirlwind(int index, bool initial, int view_x, int view_y) {
  if (index < 0 || index >= kWhirlwindCount) return;
  const auto& layout = qm::shared::render::get_screen_layout();
  Whirlwind& w = sandstorm_overlay().whirlwinds[static_cast<std::size_t>(index)];
  // At the start each whirlwind gets its own equal slice of the screen width, shifted by up to 70
  // pixels; a replacement starts 160 pixels left of the view.
  const float offset = initial ? storm_random(-70.0f, 70.0f) +
                                     (index + 0.5f) / kWhirlwindCount * layout.logical_width
                               : -160.0f;
  w.x = static_cast<float>(view_x) + offset;
  w.y = static_cast<float>(view_y) + storm_random(230.0f, layout.logical_height - 70.0f);
  w.phase = storm_random(0.0f, 6.28f);
  w.jitter = storm_random(-0.12f, 0.12f);
  for (WhirlwindDebris& d : w.debris) {
    d.angle = storm_random(0.0f, 6.28f);
    d.t = storm_random(0.0f, 1.0f);
    d.size = storm_random(0.55f, 1.0f);
    d.dark = storm_random(0.0f, 1.0f) < 0.7f;
  }
  for (WhirlwindPuff& p : w.puffs) {
    p.angle = storm_random(0.0f, 6.28f);
    p.t = storm_random(0.0f, 1.0f);
    p.size = storm_random(0.7f, 1.3f);
  }
}

// Must run every frame, even when nothing is drawn, so that the time step stays current. The first
// frame has a step of 0, and the cap of 0.1 seconds keeps a pause from jumping the storm. Normally
// the intensity takes 8 seconds to rise from 0 to 1 and 4 to fall back.
float step_sandstorm(bool sandstorm, int view_x, int view_y, std::uint32_t now) {
  SandstormOverlay& o = sandstorm_overlay();
  const float dt = o.last_frame == 0 ? 0.0f : std::min((now - o.last_frame) / 1000.0f, 0.1f);
  o.last_frame = now;
  float target = sandstorm ? 1.0f : 0.0f;
  float rise = 0.125f;
  float fall = 0.25f;
  LightFocus& focus = light_focus();
  // Cleared first because step_focus returns early for an inactive or expired focus and would
  // leave last frame's value behind.
  focus.view_factor = 0.0f;
  step_focus(focus, dt, view_x, view_y, now, target, rise, fall);
  if (o.intensity < target) o.intensity = std::min(target, o.intensity + rise * dt);
  else o.intensity = std::max(target, o.intensity - fall * dt);
  return dt;
}

// Takes the seconds since the gust began and returns its strength: 0.8 gives 0.5 on the way up.
// Negative input means the gust is still to come.
float gust_pulse(float g) {
  if (g < 0.0f || g > kGustLength) return 0.0f;
  if (g < 1.6f) return g / 1.6f;
  if (g < 3.6f) return 1.0f;
  return 1.0f - (g - 3.6f) / 1.6f;
}

float sandstorm_wind_angle() {
  const WorldTurnView& view = world_turn_view();
  if (!view.on) return kWindAngle;
  const float c = std::cos(kWindAngle);
  const float s = std::sin(kWindAngle);
  // Projects the ground wind onto the camera's right and up axes, negating up because screen y
  // grows downward. With right (1, 0) and up (0, -1) the result is the flat map's 12 degrees
  // again. Where the projection vanishes, that angle is the fallback.
  const float dx = s * view.right[1] + c * view.right[0];
  const float dy = -(s * view.up[1] + c * view.up[0]);
  const float length = std::hypot(dx, dy);
  if (!(length > 0.0001f)) return kWindAngle;
  return std::atan2(dy / length, dx / length);
}

void build_sandstorm_passes(const SandstormFrame& frame, SandstormPasses& out) {
  SandstormOverlay& o = sandstorm_overlay();
  const auto& layout = qm::shared::render::get_screen_layout();
  const float w = static_cast<float>(layout.logical_width);
  const float h = static_cast<float>(layout.logical_height);
  const float s = frame.strength;
  const Tint tint = tint_of(frame.night);

  // The caller reuses the same lists, so without clearing, every frame would add its quads to the
  // last one's; their memory is kept.
  out.warm.clear();
  out.haze.clear();
  out.vignette.clear();
  out.vignette_bands.clear();
  out.puffs.clear();
  out.debris.clear();
  out.warm.reserve(6);
  out.haze.reserve(6);
  out.vignette.reserve(6);
  out.vignette_bands.reserve(24);
  out.puffs.reserve(1800);
  out.debris.reserve(1050);

  const float a = 0.52f * s;
  // A multiply pass can only darken, and it takes most from blue. At the peak strength of 0.924
  // the colour is about (230, 203, 185); at strength 0 it is white and changes nothing.
  append_rect(out.warm, 0, 0, w, h,
              sf::Color(channel(255 - 52 * a), channel(255 - 108 * a), channel(255 - 146.4f * a), 255));
  append_rect(out.haze, 0, 0, w, h, tinted(190, 120, 72, 0.55f * a, tint));

  struct Layer {
    float speed;
    float scale;
    float alpha;
  };
  constexpr Layer kLayers[2] = {{0.55f, 3.2f, 0.55f}, {1.0f, 2.0f, 0.45f}};
  const float speed = 400.0f * (0.6f + 0.6f * s);
  const float cos_w = std::cos(frame.wind_angle);
  const float sin_w = std::sin(frame.wind_angle);
  const float cos12 = std::cos(kWindAngle);
  const float sin12 = std::sin(kWindAngle);
  const float vx = static_cast<float>(frame.view_x);
  const float vy = static_cast<float>(frame.view_y);
  // The camera offset ties the streaks to the world, so they slide past as the view moves. It uses
  // the fixed 12 degrees, not the frame's angle: with large view coordinates, even a slight turn
  // of the camera would otherwise make the pattern leap.
  const float ox = vx * cos12 + vy * sin12;
  const float oy = -vx * sin12 + vy * cos12;
  for (std::size_t layer = 0; layer < 2; ++layer) {
    const Layer& l = kLayers[layer];
    // Texels are stretched more along the wind than across it, 1.9 against 0.8, which draws the
    // noise out into streaks.
    const float sx = 1.9f * l.scale;
    const float sy = 0.8f * l.scale;
    float& scroll = o.scroll[layer];
    // Wraps after kNoiseSide * sx screen pixels, which shifts the texture coordinate by exactly
    // kNoiseSide texels. The jump is invisible only as long as the noise repeats at that interval,
    // and wrapping keeps the float small and precise.
    scroll = std::fmod(scroll + speed * l.speed * frame.dt, kNoiseSide * sx);
    std::array<sf::Vector2f, 4> corners{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    std::array<sf::Vector2f, 4> uv{};
    for (std::size_t c = 0; c < 4; ++c) {
      // Measured from the screen centre so that a change of wind angle turns the pattern about the
      // middle.
      const float px = corners[c].x - w / 2;
      const float py = corners[c].y - h / 2;
      const float qx = px * cos_w + py * sin_w;
      const float qy = -px * sin_w + py * cos_w;
      uv[c] = {(qx + w + ox - scroll) / sx, (qy + h + oy) / sy};
    }
    std::vector<sf::Vertex>& list = out.streaks[layer];
    list.clear();
    list.reserve(6);
    append_quad(list, corners, uv, tinted(190, 120, 72, s * l.alpha, tint));
  }

  const sf::Color dust = tinted(161.5f, 96.0f, 51.84f, 0.82f * (0.25f + 0.5f * s), tint);
  // A square of side 1.5 h, reaching past the screen above and below. At 1920 x 1080 it spans x
  // from 150 to 1770, and plain bands of the same dust fill the 150 pixels left on either side; at
  // 800 x 600 it covers the full width.
  const float left = w / 2 - 0.75f * h;
  const float right = w / 2 + 0.75f * h;
  const float top = -0.3f * h;
  const float bottom = 1.2f * h;
  append_rect(out.vignette, left, top, right, bottom, dust, kVignetteSide);
  if (top > 0) append_rect(out.vignette_bands, 0, 0, w, top, dust);
  if (bottom < h) append_rect(out.vignette_bands, 0, bottom, w, h, dust);
  const float band_top = std::max(top, 0.0f);
  const float band_bottom = std::min(bottom, h);
  if (band_bottom > band_top) {
    if (left > 0) append_rect(out.vignette_bands, 0, band_top, left, band_bottom, dust);
    if (right < w) append_rect(out.vignette_bands, right, band_top, w, band_bottom, dust);
  }

  // The update comes first because it spawns the whirlwinds on the first frame; building before it
  // would read unset ones.
  update_whirlwinds(o, frame.dt, frame.view_x, frame.view_y);
  build_whirlwinds(o, frame, tint, out);
}

void draw_sandstorm_overlay(qm::shared::render::IRenderer* renderer, bool sandstorm, bool night,
                            int view_x, int view_y, std::uint32_t now) {
  SandstormOverlay& o = sandstorm_overlay();
  const float dt = step_sandstorm(sandstorm, view_x, view_y, now);
  if (o.intensity <= 0.0f) {
    // Makes the next storm scatter its whirlwinds afresh instead of resuming old ones that may be
    // far from the view.
    o.whirlwinds_initialised = false;
    return;
  }
  // The target is looked up before the textures are built: without one no GL
  // work is done at all.
  qm::shared::render::SFMLRenderer* impl = renderer != nullptr ? renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr) return;
  // One attempt only: the flag is set before building, so a failure does not repeat the costly
  // work every frame.
  if (!o.textures_tried) {
    o.textures_tried = true;
    textures() = std::make_unique<OverlayTextures>();
    o.textures_ok = build_textures(*textures());
  }
  if (!o.textures_ok || textures() == nullptr) return;

  o.gust_clock += dt;
  // The wait is counted from the end of the previous gust and lasts 14 to 26 seconds. The clock
  // advances only on frames that get this far, so gusts pause while no storm is drawn.
  if (o.gust_clock > o.next_gust + kGustLength) {
    o.next_gust = o.gust_clock + 20.0f * storm_random(0.7f, 1.3f);
  }
  const float pulse = gust_pulse(o.gust_clock - o.next_gust);
  SandstormFrame frame;
  frame.dt = dt;
  // At full intensity this runs from 0.6 * 0.66 = 0.396 between gusts to 1.4 * 0.66 = 0.924 at a
  // gust's peak.
  frame.strength = (0.6f + 0.8f * pulse) * 0.66f * o.intensity;
  frame.wind_angle = sandstorm_wind_angle();
  frame.night = night;
  frame.view_x = view_x;
  frame.view_y = view_y;

  // Kept between calls so the vertex lists retain their capacity; this also means the function
  // must not run on two threads at once.
  static SandstormPasses passes;
  build_sandstorm_passes(frame, passes);
  const auto& t = textures()->textures;
  auto draw = [target](const std::vector<sf::Vertex>& list, sf::RenderStates states) {
    if (!list.empty()) target->draw(list.data(), list.size(), sf::Triangles, states);
  };
  // The order matters: the multiply tints the scene alone, and the dust then blends over it. Drawn
  // last, it would tint the streaks and whirlwinds as well.
  draw(passes.warm, sf::RenderStates(sf::BlendMultiply));
  draw(passes.haze, sf::RenderStates(sf::BlendAlpha));
  draw(passes.streaks[0], sf::RenderStates(sf::BlendAlpha, sf::Transform(), &t[kStreakA], nullptr));
  draw(passes.streaks[1], sf::RenderStates(sf::BlendAlpha, sf::Transform(), &t[kStreakB], nullptr));
  draw(passes.vignette, sf::RenderStates(sf::BlendAlpha, sf::Transform(), &t[kVignette], nullptr));
  draw(passes.vignette_bands, sf::RenderStates(sf::BlendAlpha));
  draw(passes.puffs, sf::RenderStates(sf::BlendAlpha, sf::Transform(), &t[kPuff], nullptr));
  draw(passes.debris, sf::RenderStates(sf::BlendAlpha, sf::Transform(), &t[kDebris], nullptr));
}
