// The renderer's image side: image files recoloured to the theme and masked,
// caller pixel blocks, and off-screen textures.
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <cmath>

#include "client/render/sfml_renderer.h"
#include "client/render/sfml_texture.h"
#include "client/render/sprite_hooks.h"

namespace qm::shared::render {
namespace {

// The HD overlay erases whole logical pixels; callers' floats may be anything.
std::int32_t whole(float v) {
  if (!(v > -1.0e6f)) return -1000000;  // NaN included
  // The limits are tested before rounding, because converting a float that does not fit an integer
  // has no defined result. They also keep the differences taken in erase_hd_area within 2000000.
  if (v > 1.0e6f) return 1000000;
  return static_cast<std::int32_t>(std::lround(v));
}

// Rounds the edges, not the size, so neighbouring areas meet without a gap. For x = 10.4 and width
// 5.4 the edges are 10 and 16, giving a width of 6 where rounding the width alone would give 5.
void erase_hd_area(SFMLRenderer& renderer, const FloatRect& rect, std::uint8_t alpha) {
  const std::int32_t x0 = whole(rect.x), y0 = whole(rect.y);
  const std::int32_t x1 = whole(rect.x + rect.width), y1 = whole(rect.y + rect.height);
  renderer.erase_hd_rect({x0, y0, x1 - x0, y1 - y0}, alpha);
}

// The result is the upright box around the transformed rectangle, so under a rotation it is larger
// than the shape itself.
FloatRect bounds(const sf::Transform& transform, float x, float y, float width, float height) {
  const sf::FloatRect r = transform.transformRect({x, y, width, height});
  return {r.left, r.top, r.width, r.height};
}

}  // namespace

sf::Texture* SFMLRenderer::get_image_texture(const char* path) {
  return image_cache_.image_texture(path);
}

sf::Texture* SFMLRenderer::get_recolored_texture(const char* path) {
  return image_cache_.recolored_texture(path, color_hook);
}

// Draws the source rectangle (sx, sy, sw, sh) of a recoloured image into a quad, optionally
// through a mask. Small images may be anchored to the map view, and with occlude set the HD text
// beneath is erased.
void SFMLRenderer::draw_image(const char* path, float x, float y, float width, float height,
                              std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh,
                              const RgbaColor* color, bool flip, bool occlude,
                              const char* mask_path, float mask_shift_x, float mask_shift_y) {
  sprite_batch_.flush();
  if (!buffer_ok_) return;
  sf::Texture* texture = get_recolored_texture(path);
  // The texture carries the theme, so only the opacity rule touches the colour.
  RgbaColor c = color != nullptr ? *color : RgbaColor{};
  c.a = apply_ui_opacity(c.a);
  // Written as a negated comparison so that a NaN width or height is rejected along with zero and
  // negative ones.
  if (texture == nullptr || c.a == 0 || !(width > 0.f) || !(height > 0.f) || sw <= 0 || sh <= 0) {
    return;
  }

  float left = x, right = x + width;
  // Mirrors by swapping the quad's left and right positions. The texture coordinates keep their
  // order, so the source rectangle given to the mask shader stays valid.
  if (flip) std::swap(left, right);
  const float bottom = y + height;
  const float u0 = static_cast<float>(sx), v0 = static_cast<float>(sy);
  const float u1 = static_cast<float>(sx) + static_cast<float>(sw);
  const float v1 = static_cast<float>(sy) + static_cast<float>(sh);
  const sf::Color vc(c.r, c.g, c.b, c.a);
  const sf::Vertex quad[6] = {
      sf::Vertex({left, y}, vc, {u0, v0}),       sf::Vertex({right, y}, vc, {u1, v0}),
      sf::Vertex({left, bottom}, vc, {u0, v1}),  sf::Vertex({left, bottom}, vc, {u0, v1}),
      sf::Vertex({right, y}, vc, {u1, v0}),      sf::Vertex({right, bottom}, vc, {u1, v1}),
  };
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = texture;

  if (mask_path != nullptr) {
    sf::Texture* mask = image_cache_.image_texture(mask_path);
    sf::Shader* shader = image_cache_.mask_shader();
    // With the mask or its shader unavailable nothing is drawn, rather than the image without its
    // mask.
    if (mask == nullptr || shader == nullptr) return;
    // Lets a shift carry the lookup past the mask's edge and wrap round to the other side.
    mask->setRepeated(true);
    const sf::Vector2u size = texture->getSize();
    const float tw = static_cast<float>(size.x), th = static_cast<float>(size.y);
    shader->setUniform("maskTex", *mask);
    // SFML vertices use texture pixels, but the shader gets fractions of the texture: sx = 16 and
    // sw = 32 in a 64 pixel wide image give 0.25 to 0.75.
    shader->setUniform("srcRect", sf::Glsl::Vec4(u0 / tw, v0 / th, u1 / tw, v1 / th));
    shader->setUniform("maskShift", sf::Glsl::Vec2(mask_shift_x, mask_shift_y));
    states.shader = shader;
  }

  sf::RenderTarget& target = redirect_target();
  float depth = -1.f;
  bool not_translation = false;
  // The same limit as for small shapes elsewhere: under half the logical size on both axes. The
  // checks come first, so try_draw_hd is not called for large panels.
  const bool anchored =
      static_cast<float>(logical_width_) > 2.f * width &&
      static_cast<float>(logical_height_) > 2.f * height &&
      try_draw_hd(*this, target, x, y, states, depth, false, not_translation);
  if (anchored) {
    // The depth state is switched on for this draw alone and must be switched off again, or it
    // would affect the drawing that follows.
    enable_depth(*this, depth);
    target.draw(quad, 6, sf::Triangles, states);
    disable_depth(depth);
  } else {
    target.draw(quad, 6, sf::Triangles, states);
  }

  if (occlude && is_back_buffer(&target)) {
    erase_hd_area(*this,
                  anchored ? bounds(states.transform, x, y, width, height)
                           : zoom_rect({x, y, width, height}),
                  c.a);
  }
}

// An image that cannot be loaded reports 0 by 0 and returns false. Either output pointer may be
// null.
bool SFMLRenderer::get_image_size(const char* path, std::int32_t* width, std::int32_t* height) {
  const sf::Texture* texture = get_image_texture(path);
  const sf::Vector2u size = texture != nullptr ? texture->getSize() : sf::Vector2u();
  if (width != nullptr) *width = static_cast<std::int32_t>(size.x);
  if (height != nullptr) *height = static_cast<std::int32_t>(size.y);
  return texture != nullptr;
}

// Draws a caller's RGBA block scaled to width by height. The texture comes from pixel_blocks_,
// which picks a slot from the pointer and source size and then uploads into it.
void SFMLRenderer::draw_pixels(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, const std::uint8_t* rgba,
                               std::int32_t source_width, std::int32_t source_height,
                               std::int32_t blend) {
  sprite_batch_.flush();
  if (rgba == nullptr || width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0 ||
      !buffer_ok_) {
    return;
  }
  const PixelBlockCache::Pick pick = pixel_blocks_.pick(
      rgba, static_cast<std::uint32_t>(source_width), static_cast<std::uint32_t>(source_height));
  sf::Texture* texture = pixel_blocks_.upload(pick.slot, rgba);
  if (texture == nullptr) return;

  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  sf::Sprite sprite(*texture);
  sprite.setPosition(fx, fy);
  // The sprite starts at the source size, so the scale is target over source: a 64 pixel wide
  // block drawn 32 wide gets 0.5.
  sprite.setScale(fw / static_cast<float>(source_width), fh / static_cast<float>(source_height));
  sf::RenderStates states(blend == 1 ? sf::BlendAdd : blend == 2 ? sf::BlendMultiply : sf::BlendAlpha);

  sf::RenderTarget& target = *back_buffer_;
  float depth = -1.f;
  bool not_translation = false;
  // Doubling in 64 bits avoids overflow: a width of 1500000000 doubles to 3000000000, which does
  // not fit in 32 bits.
  const bool anchored = 2 * std::int64_t{width} < logical_width_ &&
                        2 * std::int64_t{height} < logical_height_ &&
                        try_draw_hd(*this, target, fx, fy, states, depth, false, not_translation);
  if (anchored) {
    enable_depth(*this, depth);
    target.draw(sprite, states);
    disable_depth(depth);
  } else {
    target.draw(sprite, states);
  }

  // Added or multiplied blocks leave the text in place. An alpha blended one erases with 255, so
  // its whole area counts as opaque whatever alpha its pixels have.
  if (blend == 0) {
    erase_hd_area(*this,
                  anchored ? bounds(states.transform, fx, fy, fw, fh) : zoom_rect({fx, fy, fw, fh}),
                  255);
  }
}

ITexture* SFMLRenderer::create_texture(std::uint32_t width, std::uint32_t height) {
  // Queued sprites go out first, before the new texture's target takes over the context.
  sprite_batch_.flush();
  auto* texture = new SFMLTexture(width, height);
  // Making the texture's target switched contexts; drawing continues here.
  if (buffer_ok_) (void)back_buffer_->setActive(true);
  return texture;
}

}  // namespace qm::shared::render
