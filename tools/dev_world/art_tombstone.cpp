#include "tools/dev_world/art_tombstone.h"

#include <algorithm>

#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world {
namespace {

constexpr Rgb8 kStone = kTombstoneStone;
constexpr Rgb8 kStoneDark{128, 124, 120};
constexpr Rgb8 kCarve{92, 88, 84};
constexpr Rgb8 kMoss{84, 118, 58};
constexpr Rgb8 kCrack{44, 40, 36};
constexpr Rgb8 kSoil{96, 74, 52};

// A rounded slab; a side facing shows it narrow and its edge dark.
Canvas stone_frame(int stage, int facing, std::uint32_t seed) {
  Canvas c(kTombstoneWidth, kTombstoneHeight);
  const bool side = facing % 2 == 1;
  const float half = side ? 6.0f : 11.0f;
  const float cx = kTombstoneWidth / 2.0f;
  const int top = 8;
  const int bottom = kTombstoneHeight - 3;
  c.fill_ellipse(cx, static_cast<float>(bottom) + 1.0f, half + 3.0f, 2.0f, kSoil, 200);
  c.fill_rect(static_cast<int>(cx - half), top + 4, static_cast<int>(half * 2), bottom - top - 4, kStone);
  c.fill_ellipse(cx, static_cast<float>(top) + 5.0f, half, 6.0f, kStone);
  // Light from the left: the right edge (or the back, seen from behind) is in shade.
  const int shade_x = facing == 2 ? static_cast<int>(cx - half) : static_cast<int>(cx + half) - 3;
  c.fill_rect(shade_x, top + 5, 3, bottom - top - 5, kStoneDark);
  if (facing == 0) {
    // The carved cross under the portrait's place.
    c.fill_rect(static_cast<int>(cx) - 1, bottom - 10, 2, 8, kCarve);
    c.fill_rect(static_cast<int>(cx) - 3, bottom - 8, 6, 2, kCarve);
  }
  // The lichen along the foot wears the archive's own colour, as every
  // placeholder sheet shows it.
  c.fill_rect(static_cast<int>(cx - half) + 1, bottom - 1, 3, 1, archive_colour(kTombstoneArchive, seed));
  // Weathering: moss creeping up from the ground, then the cracks.
  for (int i = 0; i < stage * 5; ++i) {
    const float mx = cx - half + 1.0f + art_noise(seed, static_cast<std::uint32_t>(i), 97) * (half * 2 - 2);
    const float my = static_cast<float>(bottom) - 1.0f - art_noise(seed, static_cast<std::uint32_t>(i), 98) * 10.0f;
    c.fill_ellipse(mx, my, 1.6f, 1.2f, kMoss, 220);
  }
  if (stage >= 2) c.line(static_cast<int>(cx) + 2, top + 2, static_cast<int>(cx) - 1, top + 14, kCrack);
  if (stage >= 3) c.line(static_cast<int>(cx) - 1, top + 14, static_cast<int>(cx) + 4, top + 20, kCrack);
  c.outline(kCarve);
  return c;
}

}  // namespace

qm::test::TestSprite tombstone_sheet(std::uint32_t seed) {
  Canvas sheet(kTombstoneWidth * 4, kTombstoneHeight * 4);
  qm::test::TestSprite sprite;
  for (int f = 0; f < kTombstoneFrames; ++f) {
    const int x = (f % 4) * kTombstoneWidth;
    const int y = (f / 4) * kTombstoneHeight;
    sheet.draw(stone_frame(f % 4, f / 4, seed), x, y);
    sprite.rects.push_back(sheets::rect(x, y, kTombstoneWidth, kTombstoneHeight, -kTombstoneWidth / 2,
                                        -(kTombstoneHeight - 2)));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace qm::dev_world
