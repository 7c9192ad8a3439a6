/*
 * Draws the ring-shaped hit point and mana display at the local player's feet. CompactBars::draw
 * finds the screen position, turns the player's values into fractions and advances the damage
 * trail, then plan_arcs lists the arcs to show and draw_arc renders each as a textured triangle
 * fan built by arc_fan. Two things outlive a frame: the textures, loaded on the first draw that
 * needs them, and the trail, which relies on being stepped once per drawn frame. The static reset
 * drops both.
 */
#include "client/effects/items/compact_bars.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"
#include "client/world/player/player_record.h"

namespace {

namespace render = qm::shared::render;

constexpr int kSuperCompactStyle = 4;
constexpr const char* kFolder = "sprites/interface/button_bar/";
// One fan vertex is the centre, leaving 41 on the rim and so 40 triangles; a full bar of 104
// degrees gets 2.6 degrees for each.
constexpr int kArcPoints = static_cast<int>(compact_bars::kFanVertices) - 1;
constexpr std::uint32_t kTrailHoldMs = 250;
constexpr float kDrainPer600Ms = 0.6f;
constexpr float kLowHpPercent = 25.0f;
constexpr float kBaseScale = 0.67f;

// A single failed picture leaves ok false, and the whole display then stays hidden until the
// static reset.
struct Images {
  bool tried = false;
  bool ok = false;
  std::array<std::unique_ptr<sf::Texture>, 4> textures;  // base, hp, mp, poison
};

std::unique_ptr<Images>& image_slot() {
  static std::unique_ptr<Images> images;
  return images;
}

Images& images() {
  std::unique_ptr<Images>& slot = image_slot();
  if (!slot) slot = std::make_unique<Images>();
  Images& im = *slot;
  if (im.tried) return im;
  // Set before loading so that a failure is not retried from disk on each frame.
  im.tried = true;
  static constexpr std::array<const char*, 4> kNames{"super_compact_base.png", "super_compact_hp.png",
                                                     "super_compact_mp.png", "super_compact_poison.png"};
  im.ok = true;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    im.textures[i] = std::make_unique<sf::Texture>();
    if (!CompactBars::load_image(*im.textures[i], kNames[i])) im.ok = false;
  }
  return im;
}

}  // namespace

namespace compact_bars {

Trail& trail_state() {
  static Trail t;
  return t;
}

// A drop holds the trail for 250 ms, then it drains by 0.001 per millisecond. Falling from 1.0 to
// 0.6 at time 1000 keeps the trail at 1.0 until 1250, after which it needs about 400 ms to reach
// 0.6. A further hit during that time starts the hold again.
float step_trail(Trail& t, float hp, std::uint32_t now_ms) {
  // A negative previous value marks a fresh trail, which starts at the current hit points. Healing
  // up to or past the trail snaps it along, while a smaller heal lets it go on draining.
  if (t.previous < 0.0f || hp >= t.trail) {
    t.trail = hp;
  } else if (hp < t.previous) {
    t.hold_until_ms = now_ms + kTrailHoldMs;
  }
  // The signed difference keeps the test right when the 32-bit clock wraps: with the hold ending
  // at 100 and the time at 4294967290 it gives -106, so the trail still waits.
  if (t.trail > hp && static_cast<std::int32_t>(now_ms - t.hold_until_ms) >= 0) {
    const float drained = static_cast<float>(now_ms - t.last_ms) / 600.0f * kDrainPer600Ms;
    t.trail = std::max(t.trail - drained, hp);
  }
  t.previous = hp;
  t.last_ms = now_ms;
  return t.trail;
}

float fraction(std::int32_t value, std::int32_t maximum) {
  if (maximum <= 0) return 0.0f;
  return std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.0f, 1.0f);
}

// At most four arcs are added, which is exactly what the list's array holds; a fifth add would
// need a larger one.
ArcList plan_arcs(float hp, float trail, float mp, bool poisoned, std::uint32_t now_ms) {
  ArcList list;
  const ArcImage hp_image = poisoned ? ArcImage::poison : ArcImage::hp;
  const auto add = [&list](const Arc& arc) {
    // Drops empty spans, such as the trail once it has caught up with the hit points.
    if (arc.from < arc.to && arc.alpha != 0) list.arcs[list.count++] = arc;
  };
  add({hp_image, kHpStartDegrees, 1, 0.0f, hp, 255, false});
  add({hp_image, kHpStartDegrees, 1, hp, trail, 140, true});
  // Strictly below a quarter, the filled part is drawn a second time with an alpha swinging
  // between 0 and about 153, roughly every 0.7 seconds.
  if (hp * 100.0f < kLowHpPercent) {
    const double wave = std::sin(static_cast<double>(now_ms) * 0.009) * 0.5 + 0.5;
    add({hp_image, kHpStartDegrees, 1, 0.0f, hp, static_cast<std::uint8_t>(wave * 0.6 * 255.0), true});
  }
  // Mana runs the other way round, from 52 down to -52 degrees, mirroring hit points from 128 to
  // 232, so with y pointing down both fill from the bottom upward.
  add({ArcImage::mp, kMpStartDegrees, -1, 0.0f, mp, 255, false});
  return list;
}

// The texture is mapped as if the whole square were drawn, and the fan merely uncovers a wedge of
// it. Changing the fraction therefore reveals more of the picture without stretching it.
std::array<FanPoint, kFanVertices> arc_fan(float left, float top, float size, float texture_w, float texture_h,
                                           float cx, float cy, float start_degrees, int direction, float from,
                                           float to) {
  constexpr float kRad = 3.14159265358979f / 180.0f;
  // A centre-to-corner distance is about 0.707 of the size, so this radius reaches past the
  // corners and the rim cuts nothing off the picture.
  const float r = size * 0.75f;
  // For hit points at one half the arc runs from 128 to 180 degrees, from lower left to straight
  // left.
  const float a0 = (kSweepDegrees * static_cast<float>(direction) * from + start_degrees) * kRad;
  const float a1 = (kSweepDegrees * static_cast<float>(direction) * to + start_degrees) * kRad;
  const auto point = [&](float x, float y) {
    return FanPoint{x, y, (x - left) / size * texture_w, (y - top) / size * texture_h};
  };
  std::array<FanPoint, kFanVertices> fan;
  fan[0] = point(cx, cy);
  for (int i = 0; i < kArcPoints; ++i) {
    // Dividing by one less than the point count puts the last point exactly on the end angle.
    const float a = a0 + static_cast<float>(i) * (a1 - a0) / static_cast<float>(kArcPoints - 1);
    fan[static_cast<std::size_t>(i + 1)] = point(cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  return fan;
}

}  // namespace compact_bars

bool CompactBars::load_image(sf::Texture& texture, const char* name) {
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(std::string(kFolder) + name, bytes) || bytes.empty()) return false;
  sf::Image image;
  if (!qm::shared::image::decode_image(bytes, image)) return false;
  if (!texture.loadFromImage(image)) return false;
  texture.setSmooth(true);
  return true;
}

void CompactBars::draw_arc(sf::RenderTarget& target, const sf::Texture& texture, float left, float top,
                           float size, float cx, float cy, float start_degrees, int direction, float from,
                           float to, std::uint8_t alpha, const sf::RenderStates& states) {
  // The negated size test refuses NaN as well as zero, by which arc_fan would divide.
  if (from >= to || alpha == 0 || !(size > 0.0f)) return;
  const sf::Vector2u ts = texture.getSize();
  const sf::Color colour(255, 255, 255, alpha);
  const auto points = compact_bars::arc_fan(left, top, size, static_cast<float>(ts.x), static_cast<float>(ts.y), cx,
                                            cy, start_degrees, direction, from, to);
  std::array<sf::Vertex, compact_bars::kFanVertices> fan;
  for (std::size_t i = 0; i < fan.size(); ++i) {
    fan[i] = sf::Vertex({points[i].x, points[i].y}, colour, {points[i].u, points[i].v});
  }
  // Copied so that the caller's blend mode and transform are kept while only the texture changes.
  sf::RenderStates s = states;
  s.texture = &texture;
  target.draw(fan.data(), fan.size(), sf::TrianglesFan, s);
}

// Frames that return early do not step the trail. The next drawn frame then counts the whole gap
// as elapsed, so a trail past its hold may vanish at once.
void CompactBars::draw(CGame& game) {
  if (ConfigManager::get().display.hudStyle != kSuperCompactStyle || game.player == nullptr) return;
  const Images& im = images();
  if (!im.ok) return;
  render::SFMLRenderer* renderer = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return;
  float x = 0.0f;
  float y = 0.0f;
  if (!game.local_player_screen_position(x, y)) return;

  float scale = 1.0f;
  const render::ViewProjectionState& view = render::view_projection_state();
  // In the projected view the position is turned back into world coordinates, raised to the
  // terrain and projected, and the ring shrinks with depth. A point that cannot be projected draws
  // nothing.
  if (view.view_active) {
    const float wx = x + view.world_origin_x;
    const float wy = y + view.world_origin_y;
    const float wz = view.terrain_height ? view.terrain_height(wx, wy) : 0.0f;
    render::ScreenPoint p;
    if (!render::project_to_screen(view, wx, wy, wz, p)) return;
    x = p.x;
    y = p.y;
    scale = view.focal_length / p.depth;
  }
  // At scale 1 this is about 1.49, giving a square some 98.5 pixels wide whose centre lies about
  // 37 pixels above the anchor.
  const float e = scale / kBaseScale;
  const float cx = x - e;
  const float cy = y - 25.0f * e;
  const float size = 66.0f * e;
  const float left = cx - 33.0f * e;
  const float top = cy - 33.0f * e;

  const auto& player = *game.player;
  const float hp = compact_bars::fraction(player.hp, game.calc_max_hp());
  const float mp = compact_bars::fraction(player.mp, game.calc_max_mp());
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const float trail = compact_bars::step_trail(compact_bars::trail_state(), hp, now);

  sf::Sprite base(*im.textures[0]);
  base.setPosition(left, top);
  const sf::Vector2u bs = im.textures[0]->getSize();
  if (bs.x > 0 && bs.y > 0) base.setScale(size / static_cast<float>(bs.x), size / static_cast<float>(bs.y));
  const sf::RenderStates normal(sf::BlendAlpha);
  target->draw(base, normal);
  render::after_sprite_draw(*renderer, *target, base, normal);

  const sf::RenderStates additive(sf::BlendAdd);
  const compact_bars::ArcList arcs = compact_bars::plan_arcs(hp, trail, mp, player.poisoned != 0, now);
  for (std::size_t i = 0; i < arcs.count; ++i) {
    const compact_bars::Arc& arc = arcs.arcs[i];
    const sf::Texture& image = arc.image == compact_bars::ArcImage::mp       ? *im.textures[2]
                               : arc.image == compact_bars::ArcImage::poison ? *im.textures[3]
                                                                             : *im.textures[1];
    draw_arc(*target, image, left, top, size, cx, cy, arc.start_degrees, arc.direction, arc.from, arc.to, arc.alpha,
             arc.additive ? additive : normal);
  }
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  image_slot().reset();
  compact_bars::trail_state() = compact_bars::Trail{};
});
}  // namespace
