/*
 * Turns hotbar art and slot contents into draw calls on the renderer. A piece draw resolves the
 * piece's image, picks the cell of the wanted frame, trims it to an optional clip and hands what
 * is left to draw_bar_texture_region, which makes the SFML sprite or falls back to a plain image
 * call. Spell icons reach that same function as a region of the atlas, while item icons go through
 * a function pointer installed from outside. Whatever cannot be resolved is skipped without an
 * error.
 */
#include "client/ui/hud/bar_piece_draw.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cmath>

#include "client/render/renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_texture_gpu.h"
#include "client/ui/hud/hotbar_layout.h"

namespace qm::hud {

namespace {
// Null until set_slot_item_icon_drawer runs; until then item slots draw nothing.
SlotItemIconDrawer g_item_drawer = nullptr;
}

const sf::Texture* bar_gpu_texture(const BarTexture& texture) {
  if (!texture.gpu) {
    auto gpu = std::make_unique<BarTexture::Gpu>();
    gpu->ok = gpu->texture.create(static_cast<unsigned>(texture.width), static_cast<unsigned>(texture.height));
    if (gpu->ok) {
      gpu->texture.update(texture.rgba.data());
      gpu->texture.setSmooth(true);
    }
    // A failed creation is stored too, so it is not tried again on every draw. Textures are handed
    // out as const pointers, and the cast lets the GPU side be filled in on first use.
    const_cast<BarTexture&>(texture).gpu = std::move(gpu);
  }
  return texture.gpu->ok ? &texture.gpu->texture : nullptr;
}

BarSourceRect bar_frame_cell(const BarPiece& piece, int frame) {
  // The lower bounds of 1 keep the divisions and the clamp valid for any piece. With n 6, cols 4
  // and a 30 by 20 cell, frame 5 lands in column 1, row 1, at (30, 20).
  const int n = std::max(piece.n, 1);
  const int cols = std::max(piece.cols, 1);
  const int k = std::clamp(frame, 0, n - 1);
  const int w = static_cast<int>(piece.w);
  const int h = static_cast<int>(piece.h);
  return {(k % cols) * w, (k / cols) * h, w, h};
}

std::optional<BarClipPart> bar_clip_part(float left, float top, float s, float cell_w, float cell_h,
                                         const BarClip& clip) {
  // The comparisons are written negated so that a NaN is rejected as well.
  if (!(s > 0.0f) || !(clip.right > clip.left) || !(clip.bottom > clip.top)) return std::nullopt;
  const float right = left + cell_w * s;
  const float bottom = top + cell_h * s;
  const float vl = std::max(clip.left, left);
  const float vt = std::max(clip.top, top);
  const float vr = std::min(clip.right, right);
  const float vb = std::min(clip.bottom, bottom);
  if (!(vr > vl) || !(vb > vt)) return std::nullopt;
  // With left 100, s 0.5 and cell_w 40, a clip from 105.2 to 110.3 gives 10.4 and 20.6, so x is 10
  // and w is 11. The clamps stop the rounding from leaving the cell.
  const float x0 = std::clamp(std::floor((vl - left) / s), 0.0f, cell_w);
  const float y0 = std::clamp(std::floor((vt - top) / s), 0.0f, cell_h);
  const float x1 = std::clamp(std::ceil((vr - left) / s), 0.0f, cell_w);
  const float y1 = std::clamp(std::ceil((vb - top) / s), 0.0f, cell_h);
  if (!(x1 > x0) || !(y1 > y0)) return std::nullopt;
  return BarClipPart{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                     static_cast<int>(y1 - y0)};
}

void draw_bar_texture_region(qm::shared::render::IRenderer& renderer, const BarTexture* texture,
                             const BarSourceRect& source, float x, float y, float scale_x, float scale_y,
                             float opacity, bool additive) {
  if (texture == nullptr || source.w < 1 || source.h < 1 || !(opacity > 0.0f)) return;
  // Opacity above 1 is capped before the conversion because it would not fit a byte; 0.5 gives
  // 128.
  const std::uint8_t alpha = static_cast<std::uint8_t>(std::lround(255.0f * std::min(opacity, 1.0f)));
  sf::RenderTarget* target = renderer.get_back_buffer();
  auto* impl = renderer.get_impl();
  if (target == nullptr || impl == nullptr) {
    // A renderer without a back buffer (recording, headless) gets the plain image call.
    const qm::shared::render::RgbaColor colour{255, 255, 255, alpha};
    renderer.draw_image(texture->path.c_str(), x, y, static_cast<float>(source.w) * scale_x,
                        static_cast<float>(source.h) * scale_y, source.x, source.y, source.w, source.h,
                        &colour, false, false, nullptr, 0.0f, 0.0f);
    return;
  }
  const sf::Texture* gpu = bar_gpu_texture(*texture);
  if (gpu == nullptr) return;
  sf::Sprite sprite(*gpu, sf::IntRect(source.x, source.y, source.w, source.h));
  sprite.setPosition(x, y);
  sprite.setScale(scale_x, scale_y);
  if (opacity < 1.0f) sprite.setColor(sf::Color(255, 255, 255, alpha));
  sf::RenderStates states;
  states.blendMode = additive ? sf::BlendAdd : sf::BlendAlpha;
  target->draw(sprite, states);
  if (!additive) qm::shared::render::after_sprite_draw(*impl, *target, sprite, states);
}

void draw_bar_piece(qm::shared::render::IRenderer& renderer, const BarPiece& piece, float ox, float oy,
                    float s, float x, float y, float opacity, int frame,
                    const std::optional<BarClip>& clip, bool additive) {
  if (piece.img.empty()) return;
  const BarTexture* texture = bar_piece_texture(piece);
  if (texture == nullptr) return;
  BarSourceRect cell = bar_frame_cell(piece, frame);
  // The origin is in screen units, while x, y and the piece's own offset are in art pixels and get
  // scaled: ox 10, x 4, piece.x 6 and s 0.5 give 15.
  float left = ox + (x + piece.x) * s;
  float top = oy + (y + piece.y) * s;
  if (clip) {
    const auto part = bar_clip_part(left, top, s, static_cast<float>(cell.w), static_cast<float>(cell.h), *clip);
    if (!part) return;
    // The destination moves by the same art pixels that were cut from the source, or the visible
    // part would slide towards the cell's corner.
    left += static_cast<float>(part->x) * s;
    top += static_cast<float>(part->y) * s;
    cell = {cell.x + part->x, cell.y + part->y, part->w, part->h};
  }
  draw_bar_texture_region(renderer, texture, cell, left, top, s, s, opacity, additive);
}

void draw_bar_piece_region(qm::shared::render::IRenderer& renderer, const BarPiece& piece, float sx,
                           float sy, float sw, float sh, float dx, float dy, float dw, float dh,
                           float opacity, bool additive) {
  if (sw < 1.0f || sh < 1.0f || piece.img.empty()) return;
  const BarTexture* texture = bar_piece_texture(piece);
  if (texture == nullptr) return;
  const BarSourceRect source{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw),
                             static_cast<int>(sh)};
  draw_bar_texture_region(renderer, texture, source, dx, dy, dw / sw, dh / sh, opacity, additive);
}

void set_slot_item_icon_drawer(SlotItemIconDrawer drawer) { g_item_drawer = drawer; }

void draw_slot_icon(qm::shared::render::IRenderer& renderer, const HotbarSlot& entry, float x, float y,
                    float size, float opacity, int count) {
  if (entry.kind == HotbarSlot::kSpell) {
    const SpellIconAtlas& atlas = spell_icon_atlas();
    const auto it = atlas.ids.find(entry.id);
    if (it == atlas.ids.end() || atlas.size < 1) return;
    const float side = 0.8f * size;
    const float cell = static_cast<float>(atlas.size);
    draw_bar_piece_region(renderer, spell_icon_piece(), static_cast<float>(it->second.x),
                          static_cast<float>(it->second.y), cell, cell, x + 0.1f * size, y + 0.1f * size, side,
                          side, opacity, false);
  } else if (entry.kind == HotbarSlot::kItem && g_item_drawer != nullptr) {
    // The centre sits a little above the middle: a slot of size 50 gets an icon of side 38 centred
    // at (25, 23). Only a count of exactly 0 dims it.
    g_item_drawer(renderer, entry.id, x + 0.5f * size, y + 0.46f * size, 0.76f * size,
                  count == 0 ? 0.35f * opacity : opacity);
  }
}

}  // namespace qm::hud
