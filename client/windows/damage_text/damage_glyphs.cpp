/*
 * Turns a damage text into sheet pictures: the kind selects a glyph column, the glyph table
 * supplies frames and offsets, and each frame is drawn at a fractional position. The sheet is a
 * shared pointer that is not owned here; it has to be set before drawing, and a static reset
 * clears it.
 */
#include "client/windows/damage_text/damage_glyphs.h"

#include <algorithm>
#include <cmath>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"

namespace qm::mounts {
namespace {

namespace sprite = qm::shared::sprite;

sprite::ISprite* g_sheet = nullptr;

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { g_sheet = nullptr; });

constexpr float kInvisibleAlpha = 0.004f;

}  // namespace

void set_damage_glyph_sheet(sprite::ISprite* sheet) { g_sheet = sheet; }

void draw_damage_glyph_string(int style, std::uint8_t kind, const char* text, float x, float y, float scale,
                              float pop_scale, float alpha) {
  if (text == nullptr || style < 0 || style >= kDamageGlyphStyles) return;
  const int column = damage_kind_column(kind);
  const float s = scale * pop_scale;
  float width = 0.0f;
  // Sums the unscaled advances for centring. Characters the column lacks have advance 0 and are
  // skipped here and in both drawing passes, so the three loops have to use the same test.
  for (const char* p = text; *p != '\0'; ++p) {
    const DamageGlyph& g = damage_glyph(style, column, damage_glyph_index(*p));
    if (g.advance > 0.0f) width += g.advance;
  }
  if (width <= 0.0f) return;
  const float start = x - width * s * 0.5f;
  float pen = start;
  for (const char* p = text; *p != '\0'; ++p) {
    const DamageGlyph& g = damage_glyph(style, column, damage_glyph_index(*p));
    if (g.advance <= 0.0f) continue;
    draw_damage_glyph(g.back_frame, pen + s * g.back_x, y + s * g.back_y, s, alpha);
    pen += s * g.advance;
  }
  // Back to the same start, so each face lands on its own outline.
  pen = start;
  for (const char* p = text; *p != '\0'; ++p) {
    const DamageGlyph& g = damage_glyph(style, column, damage_glyph_index(*p));
    if (g.advance <= 0.0f) continue;
    draw_damage_glyph(g.front_frame, pen + s * g.front_x, y + s * g.front_y, s, alpha);
    pen += s * g.advance;
  }
}

void draw_damage_glyph(int frame, float x, float y, float scale, float alpha, bool tint, std::uint8_t r,
                       std::uint8_t g, std::uint8_t b) {
  if (frame < 0 || alpha <= kInvisibleAlpha || g_sheet == nullptr) return;
  // The sheet takes whole pixels plus an offset from 0 up to 1. Floor keeps that true left of
  // zero: -2.25 becomes -3 and 0.75.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  sprite::SpriteDrawParams params;
  params.alpha = std::min(alpha, 1.0f);
  params.scale = scale;
  params.offset_x = x - fx;
  params.offset_y = y - fy;
  if (tint) {
    params.tint = true;
    params.tint_r = r;
    params.tint_g = g;
    params.tint_b = b;
  }
  g_sheet->draw(static_cast<int>(fx), static_cast<int>(fy), frame, &params);
}

// Kinds 5 and 7 share a column; 0 and unknown kinds use column 0.
int damage_kind_column(std::uint8_t kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 5:
    case 7: return 5;
    case 6: return 6;
    default: return 0;
  }
}

}  // namespace qm::mounts
