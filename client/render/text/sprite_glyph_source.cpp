/*
 * Adapts a sprite sheet to the glyph interface that bitmap fonts draw through, and registers fonts
 * built on such adapters. The two register functions first put a fresh adapter in the slot, then
 * pass it to the font table, and only then free the adapter it displaced. The adapters live in
 * function-local statics, so a font can hold a plain pointer to one between calls.
 */
#include "client/render/text/sprite_glyph_source.h"

#include <array>
#include <memory>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/render/text/font_table.h"

namespace qm::shared::text {

int SpriteGlyphSource::frame_count() const { return sprite_ ? sprite_->frame_count() : 0; }

int SpriteGlyphSource::frame_width(int frame) const {
  return sprite_ ? sprite_->frame_rect(frame).width : 0;
}

void SpriteGlyphSource::draw_frame(int x, int y, int frame, const GlyphDrawParams& params) {
  if (sprite_ == nullptr) return;
  sprite::SpriteDrawParams p;
  p.alpha = params.alpha;
  p.tint_r = params.tint_red;
  p.tint_g = params.tint_green;
  p.tint_b = params.tint_blue;
  p.tint = params.tint;
  p.keep_filter = params.keep_filter;
  // A negative mode becomes 0 before the unsigned cast; -1 would otherwise turn into 4294967295.
  p.blend_mode = static_cast<std::uint32_t>(params.blend_mode < 0 ? 0 : params.blend_mode);
  sprite_->draw(x, y, frame, &p);
}

namespace {

constexpr int kSlots = kBitmapFontSlots;

// Holds the displaced adapter between the swap in source_for_slot and the reset in the register
// functions; null when the slot was empty before.
std::unique_ptr<SpriteGlyphSource>& pending_release() {
  static std::unique_ptr<SpriteGlyphSource> held;
  return held;
}

// The adapter of each slot; the font made from it points at it.
std::array<std::unique_ptr<SpriteGlyphSource>, kSlots>& slot_sources() {
  static std::array<std::unique_ptr<SpriteGlyphSource>, kSlots> sources;
  return sources;
}

SpriteGlyphSource* source_for_slot(int index, sprite::ISprite* sprite) {
  if (index < 0 || index >= kSlots) return nullptr;
  auto& source = slot_sources()[static_cast<std::size_t>(index)];
  // The old font still points at the old adapter until it is replaced, so
  // the new adapter is made first and the old one freed afterwards.
  auto fresh = std::make_unique<SpriteGlyphSource>(sprite);
  // The pointer stays good after the swap, which moves ownership and not the object.
  SpriteGlyphSource* raw = fresh.get();
  source.swap(fresh);
  pending_release() = std::move(fresh);
  return raw;
}

}  // namespace

void register_bitmap_font(int index, sprite::ISprite* sprite, std::uint8_t first,
                          std::uint8_t last, int frame_offset, const BitmapFontMetrics& metrics) {
  // An index outside the slots gives null, and the font table is then left as it was.
  SpriteGlyphSource* source = source_for_slot(index, sprite);
  if (source == nullptr) return;
  register_bitmap_font(index, static_cast<BitmapGlyphSource*>(source), first, last, frame_offset,
                       metrics);
  pending_release().reset();
}

void register_bitmap_font_fixed(int index, sprite::ISprite* sprite, std::uint8_t first,
                                std::uint8_t last, int frame_offset) {
  SpriteGlyphSource* source = source_for_slot(index, sprite);
  if (source == nullptr) return;
  register_bitmap_font_fixed(index, static_cast<BitmapGlyphSource*>(source), first, last,
                             frame_offset);
  pending_release().reset();
}

}  // namespace qm::shared::text
