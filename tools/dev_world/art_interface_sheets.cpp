// The interface's sheets: glowing effects, item icons, bevelled panels, the
// mouse cursor and the guide map picture.
#include "tools/dev_world/art_sheet_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "client/core/loading/sprite_loaders.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_torch_post.h"
#include "tools/dev_world/demo_items.h"

namespace qm::dev_world {
namespace sheets {

using qm::test::Bytes;
using qm::test::TestFrameRect;
using qm::test::TestSprite;

namespace {

constexpr int kGlowCell = 48;
constexpr int kGlowCells = 4;
// The frames outnumber the drawn cells, so they cycle through the four: frame 5 shows cell 1
// again.
constexpr int kEffectFrames = 24;

}  // namespace

namespace {

// Four round glows, each a little wider than the one before.
Canvas glow_cells(const std::string& name, std::uint32_t seed, int height) {
  // A height above kGlowCell leaves empty rows under the glows, where the torch and snow sheets
  // put their own frames.
  const Rgb8 colour = archive_colour(name, seed);
  Canvas sheet(kGlowCell * kGlowCells, height);
  for (int cell = 0; cell < kGlowCells; ++cell) {
    // The radii run from 14 to 21.5, which stays below half a cell (24), so no glow is cut off or
    // spills into its neighbour.
    const float radius = 14.0f + 2.5f * static_cast<float>(cell);
    const float c = kGlowCell / 2.0f;
    for (int y = 0; y < kGlowCell; ++y) {
      for (int x = 0; x < kGlowCell; ++x) {
        const float r = std::hypot(x + 0.5f - c, y + 0.5f - c) / radius;
        if (r >= 1.0f) continue;
        // A thin ring that peaks at 0.7 of the radius and is gone an eighth of the radius to
        // either side, at 0.575 and 0.825.
        const float ring = std::max(0.0f, 1.0f - std::fabs(r - 0.7f) * 8.0f);
        // Near the middle this gives 0.75, an alpha of about 172. On the ring it gives 0.12 + 0.5
        // = 0.62, about 143, so the ring stands out against the fading glow.
        const float a = std::min(1.0f, 0.75f * std::pow(1.0f - r, 1.5f) + 0.5f * ring);
        sheet.set(cell * kGlowCell + x, y, colour, static_cast<std::uint8_t>(std::lround(a * 230.0f)));
      }
    }
  }
  return sheet;
}

// Effects are drawn on the point they happen at.
void add_glow_frames(TestSprite& sprite, int frames) {
  for (int f = 0; f < frames; ++f) {
    // Several rectangles point at the same cell, so more frames cost no more picture. The offset
    // of minus half a cell centres the glow on its point.
    sprite.rects.push_back(rect(kGlowCell * (f % kGlowCells), 0, kGlowCell, kGlowCell, -kGlowCell / 2, -kGlowCell / 2));
  }
}

constexpr int kFlakeCell = 10;
constexpr Rgb8 kFlakeWhite{kArtMaxLevel, kArtMaxLevel, kArtMaxLevel};

// One soft flake: a bright core fading to light grey at its rim; the three
// variants differ in shape so neighbouring flakes do not look stamped.
Canvas flake(int stage, int variant) {
  Canvas cell(kFlakeCell, kFlakeCell);
  // Later stages are smaller: 3.8, 3.2, then 2.6 pixels. Stretched by 1.25 the largest reaches
  // 4.75, just inside the half cell of 5.
  const float radius = 3.8f - 0.6f * static_cast<float>(stage);
  const float c = kFlakeCell / 2.0f;
  const float stretch_x = variant == 1 ? 1.25f : 1.0f;
  const float stretch_y = variant == 2 ? 1.25f : 1.0f;
  for (int y = 0; y < kFlakeCell; ++y) {
    for (int x = 0; x < kFlakeCell; ++x) {
      const float dx = (x + 0.5f - c) / stretch_x;
      const float dy = (y + 0.5f - c) / stretch_y;
      const float r = std::hypot(dx, dy) / radius;
      if (r >= 1.0f) continue;
      // The factor 1.15 with the cap keeps the core fully opaque out to about 0.36 of the radius
      // before the fade begins.
      const float a = std::min(1.0f, 1.15f * (1.0f - r * r));
      cell.set(x, y, scaled(kFlakeWhite, 1.0f - 0.2f * r), static_cast<std::uint8_t>(std::lround(a * 255.0f)));
    }
  }
  return cell;
}

}  // namespace

TestSprite effect_sheet(const std::string& name, std::uint32_t seed) {
  TestSprite sprite;
  // The 24 rectangles all refer to the single row of four glows painted below.
  add_glow_frames(sprite, kEffectFrames);
  sprite.image = encode_png(glow_cells(name, seed, kGlowCell));
  return sprite;
}

TestSprite scorch_effect_sheet(const std::string& name, std::uint32_t seed) {
  constexpr Rgb8 kWhite{255, 255, 255};
  const Rgb8 mark = scaled(archive_colour(name, seed), 0.35f);
  Canvas sheet(kGlowCell * kGlowCells, kGlowCell);
  // The sheet is opaque white outside the marks, unlike the glow sheets, which stay transparent
  // there. Pixels skipped by the radius test below keep this white.
  sheet.fill_rect(0, 0, sheet.width(), sheet.height(), kWhite);
  for (int cell = 0; cell < kGlowCells; ++cell) {
    const float radius = 12.0f + 2.5f * static_cast<float>(cell);
    const float c = kGlowCell / 2.0f;
    for (int y = 0; y < kGlowCell; ++y) {
      for (int x = 0; x < kGlowCell; ++x) {
        const float r = std::hypot(x + 0.5f - c, y + 0.5f - c) / radius;
        if (r >= 1.0f) continue;
        // Darkest in the middle, a tinted rim, back to white at the edge.
        const float k = 0.7f * std::pow(1.0f - r, 0.8f);
        // Even the middle is only 70 percent mark colour; halfway out k is about 0.4.
        sheet.set(cell * kGlowCell + x, y, blended(kWhite, mark, k));
      }
    }
  }
  TestSprite sprite;
  add_glow_frames(sprite, kEffectFrames);
  sprite.image = encode_png(sheet);
  return sprite;
}

TestSprite torch_fire_effect_sheet(const std::string& name, std::uint32_t seed) {
  // The fire cells lie side by side in one row, and the sheet is only as wide as the four glows,
  // 192 pixels. Wider or more numerous cells would run off its right edge.
  static_assert(kTorchFireFrames * kTorchFireCellWidth <= kGlowCell * kGlowCells, "the fire fits under the glows");
  Canvas sheet = glow_cells(name, seed, kGlowCell + kTorchFireCellHeight);
  TestSprite sprite;
  // The glows fill the frame numbers before kTorchFireFirstFrame, so the first fire rectangle
  // lands exactly on that index. Adding rectangles before the loop would shift the whole fire.
  add_glow_frames(sprite, kTorchFireFirstFrame);
  for (int k = 0; k < kTorchFireFrames; ++k) {
    const int x = k * kTorchFireCellWidth;
    sheet.draw(torch_fire_cell(k), x, kGlowCell);
    // The offset puts the bottom middle of the cell on the effect's point, so the flame stands on
    // it instead of being centred like the glows.
    sprite.rects.push_back(rect(x, kGlowCell, kTorchFireCellWidth, kTorchFireCellHeight, -kTorchFireCellWidth / 2,
                                -kTorchFireCellHeight));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

TestSprite snow_effect_sheet(const std::string& name, std::uint32_t seed) {
  Canvas sheet = glow_cells(name, seed, kGlowCell + kFlakeCell);
  TestSprite sprite;
  // Glow frames pad the list up to kSnowFlakeFirstFrame, as in the torch sheet, so the flakes
  // start at that frame number.
  add_glow_frames(sprite, kSnowFlakeFirstFrame);
  for (int f = 0; f < kSnowFlakeFrames; ++f) {
    const int x = f * kFlakeCell;
    // The variant changes fastest: with three variants, frame 4 is stage 1, variant 1. The flakes
    // share one row of a 192 pixel sheet, which has room for 19 of them.
    sheet.draw(flake(f / kSnowFlakeVariants, f % kSnowFlakeVariants), x, kGlowCell);
    sprite.rects.push_back(rect(x, kGlowCell, kFlakeCell, kFlakeCell, -kFlakeCell / 2, -kFlakeCell / 2));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

namespace {

constexpr int kIconCell = 32;
constexpr Rgb8 kIconMetal{180, 186, 196};
constexpr Rgb8 kIconWood{120, 80, 48};
constexpr Rgb8 kPotionRed{176, 44, 40};
constexpr Rgb8 kGold{200, 160, 56};
constexpr Rgb8 kWeaponStone{188, 84, 48};
constexpr Rgb8 kArmourStone{68, 108, 188};

// The colour that fills the most of an icon.
Rgb8 icon_body(ItemIcon icon, Rgb8 base) {
  // item_icon_colour reports this colour as well as draw_icon painting with it, so a new body
  // colour belongs here; set in draw_icon alone, the two would disagree.
  switch (icon) {
    case ItemIcon::sword: return kIconMetal;
    case ItemIcon::potion: return kPotionRed;
    case ItemIcon::shield: return scaled(base, 0.75f);
    case ItemIcon::ring: return Rgb8{200, 170, 80};
    case ItemIcon::scroll: return Rgb8{214, 196, 150};
    case ItemIcon::gem: return base;
    case ItemIcon::bag: return kIconWood;
    case ItemIcon::torch: return kIconWood;
    case ItemIcon::coins: return kGold;
    case ItemIcon::cape: return base;
    case ItemIcon::weapon_stone: return kWeaponStone;
    case ItemIcon::armour_stone: return kArmourStone;
    case ItemIcon::helm: return Rgb8{150, 104, 62};
    case ItemIcon::trap: return Rgb8{128, 88, 184};
    case ItemIcon::egg: return Rgb8{226, 214, 188};
  }
  return base;
}

// A rounded stone with a lit facet.
void stone(Canvas& c, Rgb8 colour) {
  c.fill_polygon({{9, 8}, {22, 6}, {27, 15}, {24, 25}, {11, 27}, {5, 18}}, colour);
  c.fill_polygon({{11, 10}, {19, 9}, {16, 16}}, scaled(colour, 1.3f));
}

void draw_icon(Canvas& c, ItemIcon icon, Rgb8 base) {
  // The body colour fills the main shape, while base, the sheet's own colour, mostly marks smaller
  // parts such as a hilt or a band. The cell starts transparent and gets its outline later, from
  // icon_sheet.
  const Rgb8 body = icon_body(icon, base);
  switch (icon) {
    case ItemIcon::sword:
      c.fill_polygon({{21, 4}, {25, 4}, {25, 8}, {12, 21}, {9, 18}}, body);
      c.fill_rect(6, 17, 3, 9, base);
      c.line(5, 20, 12, 27, base);
      c.fill_rect(4, 24, 4, 4, kIconWood);
      break;
    case ItemIcon::potion:
      c.fill_ellipse(16.0f, 20.0f, 9.0f, 8.0f, body);
      c.fill_rect(13, 6, 6, 8, blended(base, kIconMetal, 0.6f));
      c.fill_rect(12, 4, 8, 3, kIconWood);
      c.fill_ellipse(13.0f, 17.0f, 2.5f, 2.0f, scaled(body, 1.3f));
      break;
    case ItemIcon::shield:
      c.fill_polygon({{6, 5}, {26, 5}, {26, 15}, {16, 28}, {6, 15}}, base);
      c.fill_polygon({{9, 8}, {23, 8}, {23, 15}, {16, 24}, {9, 15}}, body);
      c.fill_rect(15, 8, 2, 16, kIconMetal);
      break;
    case ItemIcon::ring:
      c.fill_ellipse(16.0f, 19.0f, 9.0f, 9.0f, body);
      // Punches the hole by setting alpha back to 0. A radius of 5 inside the disc of 9 leaves a
      // band four pixels wide.
      for (int y = 14; y <= 24; ++y) {
        for (int x = 11; x <= 21; ++x) {
          if (std::hypot(x + 0.5f - 16.0f, y + 0.5f - 19.0f) < 5.0f) c.set(x, y, Rgb8{}, 0);
        }
      }
      c.fill_ellipse(16.0f, 9.0f, 4.0f, 4.0f, base);
      break;
    case ItemIcon::scroll:
      c.fill_rect(7, 7, 18, 18, body);
      c.fill_rect(5, 5, 22, 3, scaled(base, 0.8f));
      c.fill_rect(5, 24, 22, 3, scaled(base, 0.8f));
      for (int y = 11; y < 22; y += 3) c.fill_rect(10, y, 12, 1, Rgb8{120, 100, 80});
      break;
    case ItemIcon::gem:
      c.fill_polygon({{16, 4}, {27, 14}, {16, 28}, {5, 14}}, body);
      c.fill_polygon({{16, 4}, {21, 14}, {16, 28}, {11, 14}}, scaled(body, 1.25f));
      break;
    case ItemIcon::bag:
      c.fill_ellipse(16.0f, 20.0f, 10.0f, 8.0f, body);
      c.fill_polygon({{11, 13}, {21, 13}, {19, 7}, {13, 7}}, body);
      c.fill_rect(11, 12, 10, 2, base);
      break;
    case ItemIcon::torch:
      c.fill_rect(14, 14, 4, 14, body);
      c.fill_ellipse(16.0f, 10.0f, 5.0f, 7.0f, Rgb8{230, 150, 50});
      c.fill_ellipse(16.0f, 12.0f, 2.5f, 3.5f, Rgb8{236, 210, 110});
      c.fill_rect(13, 15, 6, 2, base);
      break;
    case ItemIcon::coins:
      // A pile with two coins standing on it.
      c.fill_ellipse(16.0f, 23.0f, 11.0f, 5.0f, body);
      c.fill_ellipse(11.0f, 15.0f, 5.0f, 6.0f, scaled(body, 0.85f));
      c.fill_ellipse(20.0f, 13.0f, 5.0f, 6.0f, body);
      c.fill_ellipse(20.0f, 13.0f, 2.5f, 3.5f, scaled(body, 1.15f));
      c.fill_rect(8, 21, 16, 1, scaled(body, 0.7f));
      c.fill_rect(13, 25, 10, 1, base);
      break;
    case ItemIcon::cape:
      c.fill_polygon({{11, 5}, {21, 5}, {27, 27}, {5, 27}}, body);
      c.fill_polygon({{14, 8}, {18, 8}, {19, 26}, {13, 26}}, scaled(body, 0.8f));
      c.fill_rect(10, 4, 12, 3, kGold);
      break;
    case ItemIcon::weapon_stone:
    case ItemIcon::armour_stone:
      stone(c, body);
      c.fill_rect(14, 24, 4, 2, base);
      break;
    case ItemIcon::helm:
      // A leather cap with a rim and a nose guard.
      c.fill_ellipse(16.0f, 16.0f, 10.0f, 9.0f, body);
      // Clears the lower part of the ellipse, rows 19 to 25, so that only a dome is left. The rim
      // and nose guard must come after this, as the guard reaches down into the cleared rows.
      for (int y = 19; y < 26; ++y) {
        for (int x = 5; x < 28; ++x) c.set(x, y, Rgb8{}, 0);
      }
      c.fill_rect(5, 16, 22, 3, scaled(body, 0.75f));
      c.fill_rect(15, 18, 3, 7, scaled(body, 0.75f));
      c.fill_ellipse(12.0f, 11.0f, 3.0f, 2.0f, scaled(body, 1.25f));
      break;
    case ItemIcon::trap:
      // A charged disc with iron teeth round its rim.
      for (int tooth = 0; tooth < 8; ++tooth) {
        // Eight teeth, 45 degrees apart, on a flattened circle. Tooth 0 has its tip at (29, 17)
        // and its base corners at (25, 19) and (25, 15); the sine and cosine terms turn those
        // corners with the tooth.
        const float a = static_cast<float>(tooth) * 3.14159265f / 4.0f;
        const float s = std::sin(a);
        const float k = std::cos(a);
        c.fill_polygon({{16.0f + 13.0f * k, 17.0f + 10.0f * s},
                        {16.0f + 9.0f * k - 2.0f * s, 17.0f + 7.0f * s + 2.0f * k},
                        {16.0f + 9.0f * k + 2.0f * s, 17.0f + 7.0f * s - 2.0f * k}},
                       kIconMetal);
      }
      // Painted after the teeth, so the disc hides their bases and only the tips stick out.
      c.fill_ellipse(16.0f, 17.0f, 10.0f, 7.5f, body);
      c.fill_ellipse(16.0f, 17.0f, 4.0f, 3.0f, scaled(body, 1.3f));
      c.fill_rect(15, 14, 2, 6, base);
      break;
    case ItemIcon::egg:
      // A pale egg spotted in the sheet's own colour.
      c.fill_ellipse(16.0f, 17.0f, 8.5f, 11.0f, body);
      c.fill_ellipse(13.0f, 11.0f, 2.5f, 3.0f, scaled(body, 1.1f));
      c.fill_ellipse(18.0f, 19.0f, 2.0f, 1.5f, base);
      c.fill_ellipse(12.0f, 22.0f, 1.5f, 1.5f, base);
      c.fill_ellipse(20.0f, 12.0f, 1.5f, 1.0f, base);
      break;
  }
}

}  // namespace

TestSprite icon_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 base = archive_colour(name, seed);
  Canvas sheet(kIconCell * kItemIconCount, kIconCell);
  TestSprite sprite;
  for (int g = 0; g < kItemIconCount; ++g) {
    // A canvas per icon keeps the hole cutting and the outline inside its own cell. Frame g is the
    // icon with enum value g, so reordering ItemIcon reorders the sheet.
    Canvas cell(kIconCell, kIconCell);
    draw_icon(cell, static_cast<ItemIcon>(g), base);
    cell.outline(outline_colour(base));
    sheet.draw(cell, g * kIconCell, 0);
    // Items lie on the middle of their tile or slot.
    sprite.rects.push_back(rect(g * kIconCell, 0, kIconCell, kIconCell, -kIconCell / 2, -kIconCell / 2));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

// A bevelled tile for interface sheets whose layouts the development world
// does not reproduce.
TestSprite panel_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 base = archive_colour(name, seed);
  Canvas panel(kTilePixels, kTilePixels);
  panel.fill_rect(0, 0, kTilePixels, kTilePixels, outline_colour(base));
  panel.fill_rect(1, 1, kTilePixels - 2, kTilePixels - 2, base);
  panel.fill_rect(1, 1, kTilePixels - 2, 1, scaled(base, 1.25f));
  panel.fill_rect(1, 1, 1, kTilePixels - 2, scaled(base, 1.25f));
  // The dark edges come after the light ones and win the two corners they share, at the lower left
  // and upper right.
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
  // Shifts the arrow by one pixel, leaving room for the outline and putting its tip at cell pixel
  // (1, 1). The frame offset of -1 in cursor_sheet and the subtraction in cursor_arrow_outline
  // both depend on this shift.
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
      // The three rings have radii 7, 8 and 9.
      const float r = 7.0f + static_cast<float>(f - 9);
      const float c = kCursorCell / 2.0f;
      for (int y = 0; y < kCursorCell; ++y) {
        for (int x = 0; x < kCursorCell; ++x) {
          const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
          // Besides the circle itself, this inks cross hairs along column 12 and row 12, from four
          // pixels inside the ring to four outside. At radius 7 they run from 3 to 11 pixels from
          // the middle.
          if (std::fabs(d - r) < 1.0f || (std::abs(x - kCursorCell / 2) < 1 && std::fabs(d - r) < 4.0f) ||
              (std::abs(y - kCursorCell / 2) < 1 && std::fabs(d - r) < 4.0f)) {
            cell.set(x, y, base);
          }
        }
      }
    } else if (f == 8) {
      // Two triangles meeting at (10, 11) form an hourglass, with a bar across each end.
      cell.fill_polygon({{4, 2}, {16, 2}, {10, 11}}, base);
      cell.fill_polygon({{4, 20}, {16, 20}, {10, 11}}, base);
      cell.fill_rect(3, 1, 15, 2, Rgb8{120, 90, 60});
      cell.fill_rect(3, 20, 15, 2, Rgb8{120, 90, 60});
    } else {
      // Frames 0, 2, 7 and 12 keep this plain fill. Frame 1 is brighter than frame 2, which gives
      // the blink its contrast.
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

// The fire torch's sheet: two still pictures, then the sixteen frames of the
// flame the character window lays over a lit torch.
TestSprite torch_sheet(std::uint32_t seed) {
  constexpr int kCell = 24;
  constexpr int kFlameFrames = 16;
  constexpr int kFrames = 2 + kFlameFrames;
  Canvas sheet(kCell * kFrames, kCell);
  TestSprite sprite;
  for (int f = 0; f < kFrames; ++f) {
    Canvas cell(kCell, kCell);
    // The two still pictures have no flicker and so look the same, with a flame height of 7; noise
    // varies the later ones.
    const float flicker = f < 2 ? 0.0f : art_noise(seed, static_cast<std::uint32_t>(f));
    const float height = 7.0f + 4.0f * flicker;
    // The centre rises by as much as the radius grows, so the flame's foot stays at row 22
    // whatever its height. At height 7 it spans rows 8 to 22.
    cell.fill_ellipse(12.0f, 22.0f - height, 4.5f, height, Rgb8{255, 150, 40}, 200);
    cell.fill_ellipse(12.0f, 23.0f - height * 0.7f, 2.5f, height * 0.6f, Rgb8{255, 230, 150}, 230);
    sheet.draw(cell, f * kCell, 0);
    sprite.rects.push_back(rect(f * kCell, 0, kCell, kCell, 0, 0));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace sheets

using namespace sheets;

std::uint32_t cursor_entry() {
  // The first pair with key 0 decides. A result of 0 can also mean that no such pair exists.
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kGameDialogs.pairs) {
    if (pair.key == 0) return pair.entry;
  }
  return 0;
}

CursorOutline cursor_arrow_outline(std::uint32_t seed) {
  const Rgb8 base = archive_colour(kCursorArchive, seed);
  CursorOutline out;
  out.colour = outline_colour(base);
  // Repeats the steps by which cursor_sheet draws its plain arrow, so both must change together or
  // the offsets no longer fit the picture.
  Canvas cell(kCursorCell, kCursorCell);
  draw_arrow(cell, 0, base);
  cell.outline(out.colour);
  // The frame's pivot puts cell pixel (1, 1) on the mouse point.
  for (int y = 0; y < kCursorCell; ++y) {
    for (int x = 0; x < kCursorCell; ++x) {
      const Rgba8 p = cell.at(x, y);
      // Outline pixels are found by exact colour and full opacity, which works only while the
      // outline colour differs from the arrow's fill.
      if (p.a == 255 && p.rgb.r == out.colour.r && p.rgb.g == out.colour.g && p.rgb.b == out.colour.b) {
        // The tip becomes (0, 0), and outline pixels in column 0 or row 0 get an offset of -1.
        out.offsets.push_back({x - 1, y - 1});
      }
    }
  }
  return out;
}

Rgb8 item_icon_colour(ItemIcon icon, std::uint32_t seed) {
  // Matches the drawn icon when icon_sheet is given this same archive name and seed.
  return icon_body(icon, archive_colour(qm::loading::kItemAtlasArchive, seed));
}

TestSprite guide_map_sprite(int tiles, const std::function<Rgb8(int x, int y)>& colour_at) {
  // Zero or a negative count becomes one tile, so the picture is never empty and colour_at is
  // called at least once, for (0, 0).
  tiles = std::max(tiles, 1);
  const int zoomed = 4 * tiles;
  const int whole = 2 * tiles;
  // Two copies of the map side by side, at 4 and 2 pixels per tile. Ten tiles make a 60 x 40
  // picture, with the area below the smaller copy left unpainted.
  Canvas picture(zoomed + whole, zoomed);
  for (int y = 0; y < tiles; ++y) {
    for (int x = 0; x < tiles; ++x) {
      const Rgb8 c = colour_at(x, y);
      picture.fill_rect(4 * x, 4 * y, 4, 4, c);
      // For ten tiles, tile (3, 2) is painted at (12, 8) in the large copy and at (46, 4) in the
      // small one.
      picture.fill_rect(zoomed + 2 * x, 2 * y, 2, 2, c);
    }
  }
  TestSprite sprite;
  // Frame 0 is the large copy and frame 1 the small one.
  sprite.rects.push_back(rect(0, 0, zoomed, zoomed, 0, 0));
  sprite.rects.push_back(rect(zoomed, 0, whole, whole, 0, 0));
  sprite.image = encode_png(picture);
  return sprite;
}


}  // namespace qm::dev_world
