/*
 * Draws the fading footprints of a walk route with one additively blended sprite. A frame enters
 * at draw_footprints, which loads the sprite on first use, updates the footprint list, and turns
 * each visible print into a centre and two rotated half-axes. Those go to draw_print, which hands
 * them to the 3D map as a decal when a map is active there, or otherwise draws two triangles on
 * the current target. The texture lives in one function-local store that the static reset empties.
 */
#include "client/effects/world_fx/walk_path_prints.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/map3d/map3d.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"

namespace {

constexpr const char* kPrintPath = "sprites/effects/walk_print.png";
// Texture pixels to half-axis length: a 64 pixel wide sprite gives 4.5, so the print is 9 map
// pixels wide.
constexpr float kPrintScale = 0.5f * 0.140625f;

// Source and destination are both taken in full and added, so alpha does not weight the print.
// Fading has to be done by darkening the tint, and black adds nothing.
const sf::BlendMode kPrintBlend(sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add);

struct PrintTexture {
  bool attempted = false;
  std::unique_ptr<sf::Texture> texture;
};

PrintTexture& print_storage() {
  static PrintTexture t;
  return t;
}

// The reset also clears the attempted flag, so the next draw loads the file again. Pointers handed
// out by print_texture before it are dead afterwards.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { print_storage() = PrintTexture{}; });

sf::Uint8 channel(float v) {
  return static_cast<sf::Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

}  // namespace

namespace WalkPath {

const sf::Texture* print_texture() {
  PrintTexture& t = print_storage();
  if (!t.attempted) {
    // Set before the load, so a missing or broken file costs one read and one warning, not one per
    // frame.
    t.attempted = true;
    std::vector<std::uint8_t> bytes;
    auto texture = std::make_unique<sf::Texture>();
    if (qm::shared::data::read_data_file(kPrintPath, bytes) && !bytes.empty() &&
        qm::shared::image::load_texture(bytes, *texture)) {
      texture->setSmooth(true);
      t.texture = std::move(texture);
    } else {
      qm::logger::write(0, qm::logger::warn,
                        "[WalkPath] falta sprites/effects/walk_print.png: el camino va sin huellas");
    }
  }
  return t.texture.get();
}

// At 0.45, the strongest value draw_footprints passes for an alpha of 1, this gives 115, 109, 99.
sf::Color print_colour(float f) {
  return sf::Color(channel(f), channel(f * 0.9490196f), channel(f * 0.8627451f), 255);
}

void draw_print(sf::RenderTarget& target, qm::shared::render::SFMLRenderer* renderer,
                const sf::Texture& texture, WalkPoint world, WalkPoint screen, WalkPoint a,
                WalkPoint b, float f) {
  if (map3d::is_active() && map3d::has_map()) {
    map3d::decal_t decal;
    decal.texture = &texture;
    decal.x = world.x;
    decal.y = world.y;
    decal.axis_u = {a.x, a.y};
    decal.axis_v = {b.x, b.y};
    decal.color = {f, f * 0.9490196f, f * 0.8627451f};
    decal.soft = false;
    map3d::push_decal(decal);
    return;
  }
  const sf::Color tint = print_colour(f);
  const float w = static_cast<float>(texture.getSize().x);
  const float h = static_cast<float>(texture.getSize().y);
  sf::RenderStates states(kPrintBlend);
  states.texture = &texture;
  float cx = screen.x;
  float cy = screen.y;
  if (renderer != nullptr) {
    float depth = -1.0f;
    bool non_affine = false;
    // Placed on a copy, so the plain states still hold for the flat draw when the call returns
    // false.
    sf::RenderStates placed = states;
    if (qm::shared::render::try_draw_hd(*renderer, target, screen.x, screen.y, placed, depth, true,
                                        non_affine)) {
      // The view's transform places the centre itself.
      states = placed;
      cx = 0.0f;
      cy = 0.0f;
    }
  }
  // su and sv pick the corner by sign, which makes the quad twice a by twice b. Texture
  // coordinates are in pixels, SFML's default.
  const auto corner = [&](float su, float sv, float tu, float tv) {
    return sf::Vertex({cx + su * a.x + sv * b.x, cy + su * a.y + sv * b.y}, tint, {tu, tv});
  };
  const sf::Vertex tl = corner(-1, -1, 0, 0);
  const sf::Vertex tr = corner(1, -1, w, 0);
  const sf::Vertex br = corner(1, 1, w, h);
  const sf::Vertex bl = corner(-1, 1, 0, h);
  const sf::Vertex tris[6] = {tl, tr, br, tl, br, bl};
  target.draw(tris, 6, sf::Triangles, states);
}

void draw_footprints(CGame& game, int view_tile_x, int view_tile_y, int offset_x, int offset_y) {
  WalkPathState& s = state();
  if (s.footprints.empty()) return;
  const sf::Texture* texture = print_texture();
  if (texture == nullptr) return;
  qm::shared::render::SFMLRenderer* impl =
      game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr) return;
  const float now = now_s();
  update_footprints(now);
  const float cam_x = static_cast<float>(view_tile_x) * 32.0f + static_cast<float>(offset_x);
  const float cam_y = static_cast<float>(view_tile_y) * 32.0f + static_cast<float>(offset_y);
  const float u = static_cast<float>(texture->getSize().x) * kPrintScale;
  const float v = static_cast<float>(texture->getSize().y) * kPrintScale;
  for (const Footprint& f : s.footprints) {
    const float alpha = footprint_alpha(f, now);
    // At 0.004 the red channel would be 0.45 * 0.004 * 255 = 0.46, which rounds to 0, so a flat
    // print this faint adds nothing. The negated test also skips NaN.
    if (!(alpha > 0.004f)) continue;
    const float c = std::cos(f.angle);
    const float sn = std::sin(f.angle);
    // Both axes turn together and stay perpendicular: angle 0 gives (u, 0) and (0, v), a quarter
    // turn gives (0, u) and (-v, 0).
    draw_print(*target, impl, *texture, {f.x, f.y}, {f.x - cam_x, f.y - cam_y}, {c * u, sn * u},
               {-sn * v, c * v}, 0.45f * alpha);
  }
}

}  // namespace WalkPath
