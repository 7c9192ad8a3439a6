#include "tools/dev_world/art_damage_styles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/windows/mounts/damage_glyphs.h"
#include "tools/dev_world/art_fonts.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world {
namespace {

using sheets::rect;

constexpr int kGlyphScale = 4;
constexpr int kGlyphW = kGlyphWidth * kGlyphScale + 2;
constexpr int kGlyphH = kGlyphHeight * kGlyphScale + 2;
constexpr int kGlyphCount = 23;
constexpr int kFirstEffect = 710;
constexpr int kSheetWidth = 1024;

constexpr Rgb8 kSetFills[kDamageGlyphSets] = {{255, 236, 80},  {255, 84, 60},  {120, 180, 255}, {210, 210, 210},
                                             {255, 110, 60}, {200, 200, 214}, {220, 40, 24}};

struct Place {
  int x, y, w, h, px, py;
};

Canvas glyph(char c, Rgb8 fill, int layer) {
  Canvas out(kGlyphW, kGlyphH);
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int col = 0; col < kGlyphWidth; ++col) {
      if (!glyph_ink(c, col, row)) continue;
      out.fill_rect(1 + col * kGlyphScale, 1 + row * kGlyphScale, kGlyphScale, kGlyphScale, fill);
    }
  }
  if (layer == 0) {
    Canvas shadow(kGlyphW, kGlyphH);
    for (int y = 0; y < kGlyphH; ++y) {
      for (int x = 0; x < kGlyphW; ++x) {
        if (out.alpha_at(x, y) != 0) shadow.fill_rect(x - 1, y - 1, 3, 3, Rgb8{40, 16, 8});
      }
    }
    return shadow;
  }
  return out;
}

// A star of eight rays around a hot core.
Canvas burst() {
  Canvas c(128, 96);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.785398f;
    const float ex = 64.0f + std::cos(a) * 60.0f;
    const float ey = 48.0f + std::sin(a) * 44.0f;
    const float nx = -std::sin(a) * 7.0f;
    const float ny = std::cos(a) * 7.0f;
    c.fill_polygon({{static_cast<int>(64 + nx), static_cast<int>(48 + ny)}, {static_cast<int>(ex), static_cast<int>(ey)},
                    {static_cast<int>(64 - nx), static_cast<int>(48 - ny)}},
                   Rgb8{255, 255, 255}, 200);
  }
  c.fill_ellipse(64.0f, 48.0f, 22.0f, 18.0f, Rgb8{255, 255, 255}, 235);
  return c;
}

Canvas spark() {
  Canvas c(10, 10);
  c.fill_ellipse(5.0f, 5.0f, 4.5f, 4.5f, Rgb8{255, 255, 255}, 160);
  c.fill_ellipse(5.0f, 5.0f, 2.2f, 2.2f, Rgb8{255, 255, 255}, 255);
  return c;
}

Canvas flash() {
  Canvas c(170, 62);
  c.fill_ellipse(85.0f, 31.0f, 84.0f, 12.0f, Rgb8{255, 250, 230}, 150);
  c.fill_ellipse(85.0f, 31.0f, 30.0f, 28.0f, Rgb8{255, 255, 255}, 200);
  return c;
}

Canvas streak() {
  Canvas c(180, 8);
  for (int x = 0; x < 180; ++x) {
    const auto a = static_cast<std::uint8_t>(40 + 200 * x / 179);
    c.fill_rect(x, 2, 1, 4, Rgb8{255, 255, 255}, a);
  }
  return c;
}

// The settings' preview: "123" in the crush colours on a dark tile.
Canvas preview() {
  Canvas c(96, 48);
  c.fill_rect(0, 0, 96, 48, Rgb8{30, 22, 20}, 230);
  c.frame_rect(0, 0, 96, 48, Rgb8{200, 160, 80});
  const char* digits = "123";
  for (int i = 0; i < 3; ++i) {
    c.draw(glyph(digits[i], kSetFills[1], 0), 12 + i * 24, 9);
    c.draw(glyph(digits[i], kSetFills[1], 1), 12 + i * 24, 9);
  }
  return c;
}

}  // namespace

qm::test::TestSprite damage_styles_sheet(std::uint32_t seed) {
  std::vector<Canvas> pictures;
  std::vector<Place> places(kDamageStyleFrames);
  for (int f = 0; f < kDamageStyleFrames; ++f) {
    if (f < kDamageGlyphSets * kGlyphCount * 2) {
      const int layer = f % 2;
      const int index = (f / 2) % kGlyphCount;
      const int set = f / 2 / kGlyphCount;
      pictures.push_back(glyph(qm::mounts::kDamageGlyphAlphabet[index], kSetFills[set], layer));
    } else if (f < kFirstEffect) {
      // The unused frames share one swatch of the archive's colour.
      Canvas swatch(2, 2);
      if (f == kDamageGlyphSets * kGlyphCount * 2) swatch.fill_rect(0, 0, 2, 2, archive_colour(kDamageStylesArchive, seed));
      pictures.push_back(swatch);
    } else {
      switch (f - kFirstEffect) {
        case 0: pictures.push_back(burst()); break;
        case 1: pictures.push_back(spark()); break;
        case 2: pictures.push_back(flash()); break;
        case 3: pictures.push_back(streak()); break;
        default: pictures.push_back(preview()); break;
      }
    }
  }
  // Shelf packing, every frame drawn from its top-left corner.
  int x = 0;
  int y = 0;
  int shelf = 0;
  constexpr int kFirstUnused = kDamageGlyphSets * kGlyphCount * 2;
  for (int f = 0; f < kDamageStyleFrames; ++f) {
    const Canvas& p = pictures[static_cast<std::size_t>(f)];
    if (f > kFirstUnused && f < kFirstEffect) {
      places[static_cast<std::size_t>(f)] = places[kFirstUnused];
      continue;
    }
    if (x + p.width() > kSheetWidth) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    places[static_cast<std::size_t>(f)] = {x, y, p.width(), p.height(), 0, 0};
    x += p.width();
    shelf = std::max(shelf, p.height());
  }
  Canvas sheet(kSheetWidth, y + shelf);
  qm::test::TestSprite sprite;
  for (int f = 0; f < kDamageStyleFrames; ++f) {
    const Place& p = places[static_cast<std::size_t>(f)];
    if (f <= kFirstUnused || f >= kFirstEffect) sheet.draw(pictures[static_cast<std::size_t>(f)], p.x, p.y);
    sprite.rects.push_back(rect(p.x, p.y, p.w, p.h, p.px, p.py));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace qm::dev_world
