/*
 * Draws a damage text as ordinary styled text: characters outside the glyph alphabet are dropped,
 * the kind picks colour and font, and the measured box is centred on the given point. The glyph
 * style has no influence. Single frames and the kind's set are passed on to the HUD's damage text
 * code.
 */
#include "client/windows/mounts/damage_glyphs.h"

#include <cmath>
#include <cstring>
#include <string>

#include "client/render/text/styled_text.h"
#include "client/render/text/text_scale.h"
#include "client/windows/hud/damage_text.h"

namespace qm::mounts {
namespace {

namespace text = qm::shared::text;
namespace render = qm::shared::render;

// The plain damage text is 1.3 x the size setting; the styles pass half of it.
constexpr float kPlainScale = 2.6f;
constexpr int kHitFont = 6;
constexpr int kHeavyFont = 5;

// Indexed by the result of damage_kind_column, which must lie in 0..6.
constexpr render::RgbaColor kSetColours[7] = {
    {255, 255, 20, 255},  {255, 60, 60, 255}, {120, 180, 255, 255}, {210, 210, 210, 255},
    {255, 90, 40, 255},   {190, 190, 200, 255}, {220, 40, 24, 255},
};

}  // namespace

void draw_damage_glyphs(int /*glyph_style*/, std::uint8_t kind, const char* text_in, float centre_x,
                        float y, float scale, float size_factor, float opacity) {
  if (text_in == nullptr || opacity <= 0.0f) return;
  std::string shown;
  for (const char* p = text_in; *p != '\0'; ++p) {
    if (std::strchr(kDamageGlyphAlphabet, *p) != nullptr) shown.push_back(*p);
  }
  if (shown.empty()) return;
  const int set = damage_kind_column(kind);
  const int font = (set == 1 || set == 6) ? kHeavyFont : kHitFont;
  // Must precede the measuring, so that the box and the drawn text use the same scale.
  text::TextScaleGuard guard(kPlainScale * scale * size_factor);
  const std::uint64_t box = text::measure_text(font, shown.c_str(), 0, false);
  // The box packs the width in its low 32 bits and the height in the high 32.
  const int w = static_cast<int>(box & 0xFFFFFFFFu);
  const int h = static_cast<int>(box >> 32);
  text::TextStyle style;
  style.color = kSetColours[set];
  style.opacity = std::fmin(opacity, 1.0f);
  style.effect = 2;
  // A width of 41 centred on 100 starts at 79.5, which rounds to 80.
  text::draw_text(font, static_cast<int>(std::lround(centre_x - w / 2.0f)),
                  static_cast<int>(std::lround(y - h / 2.0f)), shown.c_str(), &style);
}

void draw_damage_glyph(int frame, float x, float y, float scale, float opacity) {
  qm::hud::draw_damage_sprite_frame(frame, x, y, scale, opacity, false, 0, 0, 0);
}

int damage_kind_column(std::uint8_t kind) { return qm::hud::damage_glyph_set(kind); }

}  // namespace qm::mounts
