#include "client/gm/map_editor/canvas_surface.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <memory>

#include "client/base/static_reset.h"
#include "client/gm/notices/minimap_picture.h"
#include "client/gm/notices/minimap_sprite.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

namespace map_editor {
namespace {

std::array<std::unique_ptr<sf::Texture>, 3>& textures() {
  static std::array<std::unique_ptr<sf::Texture>, 3> t;
  return t;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  for (auto& t : textures()) t.reset();
});

qm::shared::render::SFMLRenderer* sfml_renderer() {
  auto* r = qm::shared::render::get_renderer();
  return r != nullptr ? r->get_impl() : nullptr;
}

std::unique_ptr<sf::Texture>& slot(CanvasTexture which) {
  return textures()[static_cast<std::size_t>(which)];
}

}  // namespace

MapSize canvas_texture_size(CanvasTexture which) {
  const auto& t = slot(which);
  if (!t) return {0, 0};
  return {static_cast<std::int32_t>(t->getSize().x), static_cast<std::int32_t>(t->getSize().y)};
}

bool canvas_texture_has_size(CanvasTexture which, MapSize size) {
  const MapSize has = canvas_texture_size(which);
  return has.w == size.w && has.h == size.h;
}

void upload_canvas_texture(CanvasTexture which, const std::vector<std::uint8_t>& rgba,
                           std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    return;
  }
  if (sfml_renderer() == nullptr) return;
  auto& t = slot(which);
  if (!canvas_texture_has_size(which, {w, h})) {
    auto made = std::make_unique<sf::Texture>();
    if (!made->create(static_cast<unsigned>(w), static_cast<unsigned>(h))) {
      t.reset();
      return;
    }
    t = std::move(made);
  }
  t->update(rgba.data());
}

MapImage canvas_texture_image(CanvasTexture which) {
  const auto& t = slot(which);
  if (!t) return {};
  return {t.get(), 0.0f, 0.0f, static_cast<float>(t->getSize().x),
          static_cast<float>(t->getSize().y)};
}

MapImage minimap_image(CGame& game, const std::string& map_key, std::int32_t minimap_index) {
  if (sfml_renderer() == nullptr) return {};
  if (const sf::Texture* picture = gm_notices::load_minimap_picture(map_key)) {
    return {picture, 0.0f, 0.0f, static_cast<float>(picture->getSize().x),
            static_cast<float>(picture->getSize().y)};
  }
  gm_notices::MinimapSpriteSource sprite;
  if (!gm_notices::minimap_sprite_source(game, minimap_index, sprite)) return {};
  return {sprite.texture, sprite.left, sprite.top, sprite.left + sprite.width,
          sprite.top + sprite.height};
}

void draw_map_image(const CanvasView& v, const MapImage& image) {
  if (image.texture == nullptr) return;
  const float w = static_cast<float>(v.map_w);
  const float h = static_cast<float>(v.map_h);
  const float tx0 = std::max(v.view_left, 0.0f);
  const float tx1 = std::min(v.view_left + v.view, w);
  const float ty0 = std::max(v.view_top, 0.0f);
  const float ty1 = std::min(v.view_top + v.view, h);
  if (!(tx1 > tx0) || !(ty1 > ty0)) return;
  const float left = v.tile_to_screen_x(tx0);
  const float top = v.tile_to_screen_y(ty0);
  const float right = v.tile_to_screen_x(tx1);
  const float bottom = v.tile_to_screen_y(ty1);
  if (!(right - left > 0.0f) || !(bottom - top > 0.0f)) return;
  auto* sfml = sfml_renderer();
  if (sfml == nullptr) return;
  // Asked for here: the fills drawn before must reach the target first.
  sf::RenderTarget* target = sfml->current_target();
  if (target == nullptr) return;
  auto sx = [&](float t) { return image.src_left + (image.src_right - image.src_left) * t / w; };
  auto sy = [&](float t) { return image.src_top + (image.src_bottom - image.src_top) * t / h; };
  const float u0 = sx(tx0), u1 = sx(tx1), v0 = sy(ty0), v1 = sy(ty1);
  const std::array<sf::Vertex, 6> quad = {
      sf::Vertex({left, top}, sf::Color::White, {u0, v0}),
      sf::Vertex({right, top}, sf::Color::White, {u1, v0}),
      sf::Vertex({left, bottom}, sf::Color::White, {u0, v1}),
      sf::Vertex({right, top}, sf::Color::White, {u1, v0}),
      sf::Vertex({right, bottom}, sf::Color::White, {u1, v1}),
      sf::Vertex({left, bottom}, sf::Color::White, {u0, v1}),
  };
  sf::RenderStates states;
  states.texture = image.texture;
  target->draw(quad.data(), quad.size(), sf::Triangles, states);
}

}  // namespace map_editor
