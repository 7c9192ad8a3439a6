// The interface's sheets: glowing effects, item icons, bevelled panels, the
// mouse cursor and the guide map picture.
#include "tools/dev_world/art_sheet_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "client/core/loading/sprite_loaders.h"
#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world {
namespace sheets {

using qm::test::Bytes;
using qm::test::TestFrameRect;
using qm::test::TestSprite;

namespace {

constexpr int kGlowCell = 48;
constexpr int kGlowCells = 4;
constexpr int kEffectFrames = 24;

}  // namespace

TestSprite effect_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 colour = archive_colour(name, seed);
  Canvas sheet(kGlowCell * kGlowCells, kGlowCell);
  for (int cell = 0; cell < kGlowCells; ++cell) {
    const float radius = 14.0f + 2.5f * static_cast<float>(cell);
    const float c = kGlowCell / 2.0f;
    for (int y = 0; y < kGlowCell; ++y) {
      for (int x = 0; x < kGlowCell; ++x) {
        const float r = std::hypot(x + 0.5f - c, y + 0.5f - c) / radius;
        if (r >= 1.0f) continue;
        const float ring = std::max(0.0f, 1.0f - std::fabs(r - 0.7f) * 8.0f);
        const float a = std::min(1.0f, 0.75f * std::pow(1.0f - r, 1.5f) + 0.5f * ring);
        sheet.set(cell * kGlowCell + x, y, colour, static_cast<std::uint8_t>(std::lround(a * 230.0f)));
      }
    }
  }
  TestSprite sprite;
  // Effects are drawn on the point they happen at.
  for (int f = 0; f < kEffectFrames; ++f) {
    sprite.rects.push_back(rect(kGlowCell * (f % kGlowCells), 0, kGlowCell, kGlowCell, -kGlowCell / 2, -kGlowCell / 2));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

namespace {

constexpr int kIconCell = 32;
constexpr int kIconGlyphs = 8;

void draw_glyph(Canvas& c, int ox, int glyph, Rgb8 base) {
  const Rgb8 metal{180, 186, 196};
  const Rgb8 wood{120, 80, 48};
  const auto at = [&](float x, float y) { return ArtPoint{ox + x, y}; };
  switch (glyph) {
    case 0:  // a sword
      c.fill_polygon({at(21, 4), at(25, 4), at(25, 8), at(12, 21), at(9, 18)}, metal);
      c.fill_rect(ox + 6, 17, 3, 9, base);
      c.line(ox + 5, 20, ox + 12, 27, base);
      c.fill_rect(ox + 4, 24, 4, 4, wood);
      break;
    case 1:  // a potion
      c.fill_ellipse(ox + 16.0f, 20.0f, 9.0f, 8.0f, base);
      c.fill_rect(ox + 13, 6, 6, 8, blended(base, metal, 0.6f));
      c.fill_rect(ox + 12, 4, 8, 3, wood);
      c.fill_ellipse(ox + 13.0f, 18.0f, 3.0f, 2.5f, scaled(base, 1.3f));
      break;
    case 2:  // a shield
      c.fill_polygon({at(6, 5), at(26, 5), at(26, 15), at(16, 28), at(6, 15)}, base);
      c.fill_polygon({at(9, 8), at(23, 8), at(23, 15), at(16, 24), at(9, 15)}, scaled(base, 0.75f));
      c.fill_rect(ox + 15, 8, 2, 16, metal);
      break;
    case 3:  // a ring
      c.fill_ellipse(ox + 16.0f, 19.0f, 9.0f, 9.0f, Rgb8{200, 170, 80});
      for (int y = 14; y <= 24; ++y) {
        for (int x = 11; x <= 21; ++x) {
          if (std::hypot(x + 0.5f - 16.0f, y + 0.5f - 19.0f) < 5.0f) c.set(ox + x, y, Rgb8{}, 0);
        }
      }
      c.fill_ellipse(ox + 16.0f, 9.0f, 4.0f, 4.0f, base);
      break;
    case 4:  // a scroll
      c.fill_rect(ox + 7, 7, 18, 18, Rgb8{214, 196, 150});
      c.fill_rect(ox + 5, 5, 22, 3, scaled(base, 0.8f));
      c.fill_rect(ox + 5, 24, 22, 3, scaled(base, 0.8f));
      for (int y = 11; y < 22; y += 3) c.fill_rect(ox + 10, y, 12, 1, Rgb8{120, 100, 80});
      break;
    case 5:  // a gem
      c.fill_polygon({at(16, 4), at(27, 14), at(16, 28), at(5, 14)}, base);
      c.fill_polygon({at(16, 4), at(21, 14), at(16, 28), at(11, 14)}, scaled(base, 1.25f));
      break;
    case 6:  // a bag
      c.fill_ellipse(ox + 16.0f, 20.0f, 10.0f, 8.0f, wood);
      c.fill_polygon({at(11, 13), at(21, 13), at(19, 7), at(13, 7)}, wood);
      c.fill_rect(ox + 11, 12, 10, 2, base);
      break;
    default:  // a torch
      c.fill_rect(ox + 14, 14, 4, 14, wood);
      c.fill_ellipse(ox + 16.0f, 10.0f, 5.0f, 7.0f, Rgb8{230, 150, 50});
      c.fill_ellipse(ox + 16.0f, 12.0f, 2.5f, 3.5f, Rgb8{236, 210, 110});
      break;
  }
}

}  // namespace

TestSprite icon_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 base = archive_colour(name, seed);
  Canvas sheet(kIconCell * kIconGlyphs, kIconCell);
  TestSprite sprite;
  for (int g = 0; g < kIconGlyphs; ++g) {
    Canvas cell(kIconCell, kIconCell);
    draw_glyph(cell, 0, g, base);
    cell.outline(outline_colour(base));
    sheet.draw(cell, g * kIconCell, 0);
    // Items lie on the middle of their tile or slot.
    sprite.rects.push_back(rect(g * kIconCell, 0, kIconCell, kIconCell, -kIconCell / 2, -kIconCell / 2));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

namespace {

}  // namespace

// A bevelled tile for interface sheets whose layouts the development world
// does not reproduce.
TestSprite panel_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 base = archive_colour(name, seed);
  Canvas panel(kTilePixels, kTilePixels);
  panel.fill_rect(0, 0, kTilePixels, kTilePixels, outline_colour(base));
  panel.fill_rect(1, 1, kTilePixels - 2, kTilePixels - 2, base);
  panel.fill_rect(1, 1, kTilePixels - 2, 1, scaled(base, 1.25f));
  panel.fill_rect(1, 1, 1, kTilePixels - 2, scaled(base, 1.25f));
  panel.fill_rect(1, kTilePixels - 2, kTilePixels - 2, 1, scaled(base, 0.6f));
  panel.fill_rect(kTilePixels - 2, 1, 1, kTilePixels - 2, scaled(base, 0.6f));
  TestSprite sprite;
  sprite.rects.push_back(rect(0, 0, kTilePixels, kTilePixels, 0, 0));
  sprite.image = encode_png(panel);
  return sprite;
}

namespace {

constexpr int kCursorCell = 24;
// The frames the client picks: 0 plain, 1 and 2 blinking over the own
// character, 3 attack, 4 and 5 spell aim, 6 talk, 8 wait, 9 to 11 the
// centred aim rings, 13 over a teleport.
constexpr int kCursorFrames = 14;

void draw_arrow(Canvas& c, int ox, Rgb8 fill) {
  const auto at = [&](float x, float y) { return ArtPoint{ox + 1 + x, 1 + y}; };
  c.fill_polygon({at(0, 0), at(0, 17), at(4, 13), at(7, 20), at(10, 19), at(7, 12), at(12, 12)}, fill);
}

}  // namespace

TestSprite cursor_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 base = archive_colour(name, seed);
  Canvas sheet(kCursorCell * kCursorFrames, kCursorCell);
  TestSprite sprite;
  for (int f = 0; f < kCursorFrames; ++f) {
    Canvas cell(kCursorCell, kCursorCell);
    const bool ring = f >= 9 && f <= 11;
    if (ring) {
      const float r = 7.0f + static_cast<float>(f - 9);
      const float c = kCursorCell / 2.0f;
      for (int y = 0; y < kCursorCell; ++y) {
        for (int x = 0; x < kCursorCell; ++x) {
          const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
          if (std::fabs(d - r) < 1.0f || (std::abs(x - kCursorCell / 2) < 1 && std::fabs(d - r) < 4.0f) ||
              (std::abs(y - kCursorCell / 2) < 1 && std::fabs(d - r) < 4.0f)) {
            cell.set(x, y, base);
          }
        }
      }
    } else if (f == 8) {
      cell.fill_polygon({{4, 2}, {16, 2}, {10, 11}}, base);
      cell.fill_polygon({{4, 20}, {16, 20}, {10, 11}}, base);
      cell.fill_rect(3, 1, 15, 2, Rgb8{120, 90, 60});
      cell.fill_rect(3, 20, 15, 2, Rgb8{120, 90, 60});
    } else {
      Rgb8 fill = base;
      if (f == 1) fill = scaled(base, 1.3f);
      if (f == 3 || f == 5) fill = Rgb8{204, 62, 52};
      if (f == 4) fill = Rgb8{124, 112, 224};
      draw_arrow(cell, 0, fill);
      if (f == 6) cell.fill_ellipse(17.0f, 6.0f, 5.0f, 4.0f, Rgb8{230, 226, 214});
      if (f == 13) {
        cell.fill_ellipse(17.0f, 17.0f, 5.0f, 5.0f, Rgb8{110, 90, 220});
        cell.fill_ellipse(17.0f, 17.0f, 2.5f, 2.5f, Rgb8{200, 190, 236});
      }
    }
    cell.outline(outline_colour(base));
    sheet.draw(cell, f * kCursorCell, 0);
    // The tip is the mouse point; the aim rings the client centres itself.
    sprite.rects.push_back(rect(f * kCursorCell, 0, kCursorCell, kCursorCell, ring ? 0 : -1, ring ? 0 : -1));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}



}  // namespace sheets

using namespace sheets;

std::uint32_t cursor_entry() {
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kGameDialogs.pairs) {
    if (pair.key == 0) return pair.entry;
  }
  return 0;
}

TestSprite guide_map_sprite(int tiles, const std::function<Rgb8(int x, int y)>& colour_at) {
  tiles = std::max(tiles, 1);
  const int zoomed = 4 * tiles;
  const int whole = 2 * tiles;
  Canvas picture(zoomed + whole, zoomed);
  for (int y = 0; y < tiles; ++y) {
    for (int x = 0; x < tiles; ++x) {
      const Rgb8 c = colour_at(x, y);
      picture.fill_rect(4 * x, 4 * y, 4, 4, c);
      picture.fill_rect(zoomed + 2 * x, 2 * y, 2, 2, c);
    }
  }
  TestSprite sprite;
  sprite.rects.push_back(rect(0, 0, zoomed, zoomed, 0, 0));
  sprite.rects.push_back(rect(zoomed, 0, whole, whole, 0, 0));
  sprite.image = encode_png(picture);
  return sprite;
}


}  // namespace qm::dev_world
