/*
 * Paints two pictures out of flat shapes and writes them as PNG files below the given folder: an
 * atlas of icons and a sheet of emblems. The icons take their cell and size from the client's own
 * icon table, and each emblem's corner comes from the client's cell functions, so the drawings
 * land where the client cuts them. Each canvas is filled completely before it is written, and the
 * two pictures share nothing but colours.
 */
#include "tools/dev_world/art_crusade.h"

#include <algorithm>
#include <cmath>

#include "client/windows/arena/magic_emblems.h"
#include "client/windows/crusade/crusade_hud.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr int kCell = kCrusadeAtlasSide / 5;
constexpr Rgb8 kVuzariv{226, 92, 70};
constexpr Rgb8 kZazuvi{84, 150, 226};
constexpr Rgb8 kStone{150, 144, 132};
constexpr Rgb8 kDark{60, 54, 50};
constexpr Rgb8 kLight{232, 228, 220};
constexpr Rgb8 kGold{226, 184, 90};
constexpr Rgb8 kEmber{232, 140, 50};

// Goes by parity alone: icons 0 and 16 come out Vuzariv, 1 and 15 Zazuvi.
Rgb8 city(int icon) { return icon % 2 == 0 ? kVuzariv : kZazuvi; }

// The icon's own part of its cell, as the bar cuts it.
void draw_icon(Canvas& c, int icon) {
  const CrusadeIcon& i = kCrusadeIcons[static_cast<std::size_t>(icon)];
  const int x = i.column * kCell;
  const int y = i.row * kCell;
  // The table's sizes are fractional. At least one pixel is kept, so the glow below never divides
  // by a zero width.
  const int w = std::max(1, static_cast<int>(std::lround(i.width)));
  const int h = std::max(1, static_cast<int>(std::lround(i.height)));
  const float cx = x + w / 2.0f;
  const float cy = y + h / 2.0f;
  switch (icon) {
    case 0: case 1: case 15: case 16:  // generator: a tower with its orb
      // The height is h - h / 3, not 2 * h / 3, so that rounding leaves no gap at the foot: with h
      // 44 the tower starts 14 rows down and is 30 high. The orb comes second and lies over its
      // top.
      c.fill_rect(x + w / 4, y + h / 3, w / 2, h - h / 3, kStone);
      c.fill_ellipse(cx, y + h * 0.335f, w * 0.4f, w * 0.4f, city(icon));
      break;
    case 2: case 3: case 17: case 18:  // shield standing
      c.fill_rect(x, y + h / 4, w, h - h / 4, city(icon));
      c.fill_rect(x, y, w, h / 4, kLight);
      break;
    case 4: case 5: case 19: case 20:  // shield fallen
      c.fill_rect(x, y + h * 3 / 4, w, h / 4, kDark);
      break;
    case 6: case 7:
      c.fill_ellipse(cx, cy, w * 0.4f, h * 0.4f, icon == 6 ? kVuzariv : kZazuvi);
      break;
    case 8: c.fill_ellipse(cx, cy, w * 0.4f, h * 0.4f, kDark); break;
    case 9: c.fill_ellipse(cx, cy, w * 0.45f, h * 0.45f, kLight); break;
    case 10: c.fill_polygon({{cx, float(y)}, {float(x + w), cy}, {cx, float(y + h)}, {float(x), cy}}, kGold); break;
    case 11: case 23:  // kills: a crossed mark
      c.line(x, y, x + w - 1, y + h - 1, kLight);
      c.line(x + w - 1, y, x, y + h - 1, kLight);
      break;
    case 12: case 24: case 13:  // meteor
      c.fill_ellipse(cx, cy, w * 0.35f, h * 0.35f, kEmber);
      break;
    case 14:  // soft white glow
      for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
          // Distance of the pixel's centre from the icon's centre, where 1 is half the width. Both
          // axes use the width, so the glow stays round. Alpha falls evenly with it: halfway out,
          // 0.5 gives 128.
          const float d = std::hypot(px + 0.5f - w / 2.0f, py + 0.5f - h / 2.0f) / (w / 2.0f);
          if (d < 1.0f) c.set(x + px, y + py, kLight, static_cast<std::uint8_t>(std::lround((1.0f - d) * 255.0f)));
        }
      }
      break;
    default: c.fill_ellipse(cx, cy, w * 0.4f, h * 0.4f, kGold); break;
  }
}

}  // namespace

void write_crusade_art(const std::filesystem::path& folder) {
  Canvas atlas(kCrusadeAtlasSide, kCrusadeAtlasSide);
  for (int icon = 0; icon < kCrusadeIconCount; ++icon) draw_icon(atlas, icon);
  write_png(atlas, folder / kCrusadeBarAtlas);

  Canvas sheet(kEmblemSheetWidth, kEmblemSheetHeight);
  for (int cell = 0; cell < 15; ++cell) {
    const int x = magic_emblem_cell_left(cell);
    const int y = magic_emblem_cell_top(cell);
    // Hues step by 24, and 15 * 24 = 360, so the last cell stops at 336 and no hue comes twice.
    const Rgb8 ground = hsv_colour(static_cast<float>(cell) * 24.0f, 0.6f, 0.8f);
    sheet.fill_rect(x, y, 31, 30, scaled(ground, 0.5f));
    sheet.fill_ellipse(x + 15.5f, y + 15.0f, 11.0f, 11.0f, ground);
    sheet.frame_rect(x, y, 31, 30, kGold);
  }
  write_png(sheet, folder / kMagicEmblemSheet);
}

}  // namespace qm::dev_world
