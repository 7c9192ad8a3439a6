/*
 * Pixel buffers filled elsewhere enter through a full or a partial upload, stay in a process-wide
 * slot picked by CanvasTexture, and leave as a MapImage that draw_map_image turns into a clipped,
 * textured quad. The partial path falls back to the full one when the slot is empty or has another
 * size, so a caller need not upload in full first. The minimap picture or sprite takes the same
 * MapImage form, so pictures and overlays share one way of drawing. Uploading and drawing both
 * need the SFML renderer and return quietly without it.
 */
#include "client/gm/map_editor/canvas_surface.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "client/base/static_reset.h"
#include "client/gm/notices/minimap_picture.h"
#include "client/gm/notices/minimap_sprite.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

namespace map_editor {
namespace {

// A function-local static is built on first use, so the reset callback below can refer to it
// whatever the order in which static objects are set up.
std::array<std::unique_ptr<sf::Texture>, 3>& textures() {
  static std::array<std::unique_ptr<sf::Texture>, 3> t;
  return t;
}

// Registered during static initialisation. The callback empties the slots but leaves the array and
// the pixel counters alone, so the size functions then report 0 x 0 and a later upload creates the
// textures again.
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

// Kept apart from the textures, so the totals go on growing when a texture is dropped or made at a
// new size.
std::array<std::uint64_t, 3>& uploaded() {
  static std::array<std::uint64_t, 3> pixels{};
  return pixels;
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
  // The factors are widened before they are multiplied, so a large map cannot overflow 32 bits. A
  // 512 x 512 map needs 512 * 512 * 4 = 1,048,576 bytes; a shorter buffer is refused because the
  // update would read past its end.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
    return;
  }
  if (sfml_renderer() == nullptr) return;
  auto& t = slot(which);
  if (!canvas_texture_has_size(which, {w, h})) {
    auto made = std::make_unique<sf::Texture>();
    if (!made->create(static_cast<unsigned>(w), static_cast<unsigned>(h))) {
      // The old texture has the wrong size by now. Dropping it makes the slot report 0 x 0, so
      // callers see it as absent instead of stretching old pixels over the map.
      t.reset();
      return;
    }
    t = std::move(made);
  }
  t->update(rgba.data());
  uploaded()[static_cast<std::size_t>(which)] += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
}

void update_canvas_texture(CanvasTexture which, const std::vector<std::uint8_t>& rgba,
                           std::int32_t w, std::int32_t h, const TileArea& touched) {
  const TileArea area = touched.within(w, h);
  if (area.empty()) return;
  auto& t = slot(which);
  const std::size_t row_bytes = static_cast<std::size_t>(w) * 4;
  // A partial update needs a texture of the right size and a buffer that holds the whole map.
  // Failing either, the full upload decides, with its own checks, whether to create the texture or
  // do nothing.
  if (!t || !canvas_texture_has_size(which, {w, h}) || sfml_renderer() == nullptr ||
      rgba.size() < row_bytes * static_cast<std::size_t>(h)) {
    upload_canvas_texture(which, rgba, w, h);
    return;
  }
  const std::int32_t aw = area.x1 - area.x0;
  const std::int32_t ah = area.y1 - area.y0;
  // Offset of the area's top left pixel in the full buffer. With w = 100, x0 = 10 and y0 = 2 it is
  // 2 * 400 + 10 * 4 = 840 bytes.
  const std::uint8_t* first = rgba.data() + static_cast<std::size_t>(area.y0) * row_bytes +
                              static_cast<std::size_t>(area.x0) * 4;
  if (aw == w) {
    // Whole rows lie together in the buffer already.
    t->update(first, static_cast<unsigned>(aw), static_cast<unsigned>(ah),
              static_cast<unsigned>(area.x0), static_cast<unsigned>(area.y0));
  } else {
    // SFML expects the rows of an update packed without gaps, while here they lie row_bytes apart,
    // so they are copied together first. The vector is static to keep its capacity between
    // strokes.
    static std::vector<std::uint8_t> block;
    const std::size_t block_row = static_cast<std::size_t>(aw) * 4;
    block.resize(block_row * static_cast<std::size_t>(ah));
    for (std::int32_t y = 0; y < ah; ++y) {
      std::memcpy(block.data() + static_cast<std::size_t>(y) * block_row,
                  first + static_cast<std::size_t>(y) * row_bytes, block_row);
    }
    t->update(block.data(), static_cast<unsigned>(aw), static_cast<unsigned>(ah),
              static_cast<unsigned>(area.x0), static_cast<unsigned>(area.y0));
  }
  uploaded()[static_cast<std::size_t>(which)] += static_cast<std::uint64_t>(aw) * static_cast<std::uint64_t>(ah);
}

std::uint64_t canvas_texture_uploaded_pixels(CanvasTexture which) {
  return uploaded()[static_cast<std::size_t>(which)];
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
  // The visible range is cut to the map, since a view may reach past its edges. A view from -5
  // across 50 tiles on a map 30 wide leaves tiles 0 to 30.
  const float tx0 = std::max(v.view_left, 0.0f);
  const float tx1 = std::min(v.view_left + v.view, w);
  const float ty0 = std::max(v.view_top, 0.0f);
  const float ty1 = std::min(v.view_top + v.view, h);
  // Written as a negated comparison so that NaN is turned away along with an empty range.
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
  // Scales a tile position into the source region: tile 0 gives the left edge and tile w the
  // right. On a 200-tile map with a region 100 pixels wide from 0, tile 50 samples pixel 25.
  auto sx = [&](float t) { return image.src_left + (image.src_right - image.src_left) * t / w; };
  auto sy = [&](float t) { return image.src_top + (image.src_bottom - image.src_top) * t / h; };
  const float u0 = sx(tx0), u1 = sx(tx1), v0 = sy(ty0), v1 = sy(ty1);
  // Two triangles that share the diagonal from top right to bottom left. Texture coordinates are
  // in pixels, which is what SFML's default render states expect.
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
