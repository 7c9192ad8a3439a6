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
constexpr float kSweepDegrees = 104.0f;
constexpr int kArcPoints = 41;
constexpr std::uint32_t kTrailHoldMs = 250;
constexpr float kDrainPer600Ms = 0.6f;
constexpr float kLowHpPercent = 25.0f;
constexpr float kBaseScale = 0.67f;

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

float fraction(std::int32_t value, std::int32_t maximum) {
  if (maximum <= 0) return 0.0f;
  return std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.0f, 1.0f);
}

}  // namespace

namespace compact_bars {

Trail& trail_state() {
  static Trail t;
  return t;
}

float step_trail(Trail& t, float hp, std::uint32_t now_ms) {
  if (t.previous < 0.0f || hp >= t.trail) {
    t.trail = hp;
  } else if (hp < t.previous) {
    t.hold_until_ms = now_ms + kTrailHoldMs;
  }
  if (t.trail > hp && static_cast<std::int32_t>(now_ms - t.hold_until_ms) >= 0) {
    const float drained = static_cast<float>(now_ms - t.last_ms) / 600.0f * kDrainPer600Ms;
    t.trail = std::max(t.trail - drained, hp);
  }
  t.previous = hp;
  t.last_ms = now_ms;
  return t.trail;
}

}  // namespace compact_bars

bool CompactBars::load_image(sf::Texture& texture, const char* name) {
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(std::string(kFolder) + name, bytes) || bytes.empty()) return false;
  sf::Image image;
  if (!image.loadFromMemory(bytes.data(), bytes.size())) return false;
  if (!texture.loadFromImage(image)) return false;
  texture.setSmooth(true);
  return true;
}

void CompactBars::draw_arc(sf::RenderTarget& target, const sf::Texture& texture, float left, float top,
                           float size, float cx, float cy, float start_degrees, int direction, float from,
                           float to, std::uint8_t alpha, const sf::RenderStates& states) {
  if (from >= to || alpha == 0 || !(size > 0.0f)) return;
  constexpr float kRad = 3.14159265358979f / 180.0f;
  const float r = size * 0.75f;
  const float a0 = (kSweepDegrees * static_cast<float>(direction) * from + start_degrees) * kRad;
  const float a1 = (kSweepDegrees * static_cast<float>(direction) * to + start_degrees) * kRad;
  const sf::Vector2u ts = texture.getSize();
  const sf::Color colour(255, 255, 255, alpha);
  std::array<sf::Vertex, kArcPoints + 1> fan;
  const auto vertex = [&](float x, float y) {
    return sf::Vertex({x, y}, colour,
                      {(x - left) / size * static_cast<float>(ts.x), (y - top) / size * static_cast<float>(ts.y)});
  };
  fan[0] = vertex(cx, cy);
  for (int i = 0; i < kArcPoints; ++i) {
    const float a = a0 + static_cast<float>(i) * (a1 - a0) / static_cast<float>(kArcPoints - 1);
    fan[static_cast<std::size_t>(i + 1)] = vertex(cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  sf::RenderStates s = states;
  s.texture = &texture;
  target.draw(fan.data(), fan.size(), sf::TrianglesFan, s);
}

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
  const float e = scale / kBaseScale;
  const float cx = x - e;
  const float cy = y - 25.0f * e;
  const float size = 66.0f * e;
  const float left = cx - 33.0f * e;
  const float top = cy - 33.0f * e;

  const auto& player = *game.player;
  const float hp = fraction(player.hp, game.calc_max_hp());
  const float mp = fraction(player.mp, game.calc_max_mp());
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const float trail = compact_bars::step_trail(compact_bars::trail_state(), hp, now);

  sf::Sprite base(*im.textures[0]);
  base.setPosition(left, top);
  const sf::Vector2u bs = im.textures[0]->getSize();
  if (bs.x > 0 && bs.y > 0) base.setScale(size / static_cast<float>(bs.x), size / static_cast<float>(bs.y));
  const sf::RenderStates normal(sf::BlendAlpha);
  target->draw(base, normal);
  render::after_sprite_draw(*renderer, *target, base, normal);

  const sf::Texture& hp_image = player.poisoned != 0 ? *im.textures[3] : *im.textures[1];
  const sf::RenderStates additive(sf::BlendAdd);
  draw_arc(*target, hp_image, left, top, size, cx, cy, 128.0f, 1, 0.0f, hp, 255, normal);
  draw_arc(*target, hp_image, left, top, size, cx, cy, 128.0f, 1, hp, trail, 140, additive);
  if (hp * 100.0f < kLowHpPercent) {
    const double wave = std::sin(static_cast<double>(now) * 0.009) * 0.5 + 0.5;
    draw_arc(*target, hp_image, left, top, size, cx, cy, 128.0f, 1, 0.0f, hp,
             static_cast<std::uint8_t>(wave * 0.6 * 255.0), additive);
  }
  draw_arc(*target, *im.textures[2], left, top, size, cx, cy, 52.0f, -1, 0.0f, mp, 255, normal);
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  image_slot().reset();
  compact_bars::trail_state() = compact_bars::Trail{};
});
}  // namespace
