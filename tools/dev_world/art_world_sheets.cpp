// The world's sheets: ground tiles, trees with their shadows and houses, and
// the same pieces drawn into pictures of the world.
#include "tools/dev_world/art_sheet_parts.h"

#include <algorithm>
#include <array>
#include <string>

#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world {
namespace sheets {

using qm::test::Bytes;
using qm::test::TestFrameRect;
using qm::test::TestSprite;

namespace {

// One ground frame with its corner at (ox, oy).
void paint_ground(Canvas& canvas, int ox, int oy, const std::string& name, int frame, std::uint32_t seed) {
  const Rgb8 shade = ground_shade(name, frame, seed);
  canvas.fill_rect(ox, oy, kTilePixels, kTilePixels, shade);
  // A few tufts, placed by the seed, keep the shades from looking flat.
  for (std::uint32_t i = 0; i < 6; ++i) {
    // Each tuft is three pixels, a foot with a tip to its upper left and one to its upper right.
    // The offsets leave room for those neighbours, so with noise in 0..1 a tuft never touches the
    // grid line on the tile's top and left edges.
    const int x = ox + 4 + static_cast<int>(art_noise(seed, static_cast<std::uint32_t>(frame), i) * 24.0f);
    const int y = oy + 5 + static_cast<int>(art_noise(seed + 1, static_cast<std::uint32_t>(frame), i) * 23.0f);
    const Rgb8 tuft = scaled(shade, i % 3 == 2 ? 1.12f : 0.84f);
    canvas.set(x, y, tuft);
    canvas.set(x - 1, y - 1, tuft);
    canvas.set(x + 1, y - 1, tuft);
  }
  // The grid goes on last and only along the top and left edges. Tiles laid side by side supply
  // each other's right and bottom lines, so the lines stay one pixel wide.
  const Rgb8 grid = grid_line_colour(name, seed);
  canvas.fill_rect(ox, oy, kTilePixels, 1, grid);
  canvas.fill_rect(ox, oy, 1, kTilePixels, grid);
}

}  // namespace

// The ground draws a tile's frame from the tile's top-left corner.
TestSprite ground_sheet(const std::string& name, std::uint32_t seed) {
  Canvas sheet(kTilePixels * kGroundShades, kTilePixels);
  TestSprite sprite;
  for (int frame = 0; frame < kGroundShades; ++frame) {
    paint_ground(sheet, frame * kTilePixels, 0, name, frame, seed);
    // The rectangles are pushed in frame order, so the sprite's frame index is the shade number; a
    // zero pivot puts the picture's corner on the tile's corner.
    sprite.rects.push_back(rect(frame * kTilePixels, 0, kTilePixels, kTilePixels, 0, 0));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

namespace {

constexpr int kTreeWidth = 64;
constexpr int kTreeHeight = 88;
constexpr int kTrunkX = 32;
constexpr int kTrunkY = 84;
// A tree is drawn from its tile's corner; its trunk stands this far into the tile.
constexpr int kTrunkInTileX = 16;
constexpr int kTrunkInTileY = 26;

// Draws one tree on an otherwise empty canvas: variant 1 is a conifer of three tiers, 2 a broad
// low crown, any other value a round crown of six circles. The trunk is painted first so that the
// crown covers its top, and its last row is kTrunkY, the foot that the pivots and the shadow are
// measured from.
Canvas tree_picture(Rgb8 canopy, int variant) {
  Canvas tree(kTreeWidth, kTreeHeight);
  const Rgb8 trunk{104, 72, 46};
  const Rgb8 dark = scaled(canopy, 0.78f);
  const Rgb8 light = scaled(canopy, 1.18f);
  // The trunk has to start inside the crown or a gap would show: the conifer's lowest tier reaches
  // down to 74, so 68 is enough there, while the other crowns end near 65 and need 56.
  const int trunk_top = variant == 1 ? 68 : 56;
  tree.fill_rect(kTrunkX - 3, trunk_top, 7, kTrunkY - trunk_top + 1, trunk);
  tree.fill_rect(kTrunkX + 2, trunk_top, 2, kTrunkY - trunk_top + 1, scaled(trunk, 0.75f));
  switch (variant) {
    case 1:
      // Tiers run from top to bottom, each wider and overlapping the one above. The last has top
      // 40, base 74 and half width 32, which fills the 64 pixel picture from edge to edge; a wider
      // tier would be cut off.
      for (int tier = 0; tier < 3; ++tier) {
        const float top = 6.0f + tier * 17.0f;
        const float base = 40.0f + tier * 17.0f;
        const float half = 20.0f + tier * 6.0f;
        tree.fill_polygon({{32.0f, top}, {32.0f - half, base}, {32.0f + half, base}}, canopy);
        tree.fill_polygon({{32.0f, top + 4.0f}, {32.0f - half + 6.0f, base - 2.0f}, {30.0f, base - 2.0f}}, light);
        tree.fill_rect(static_cast<int>(32.0f - half) + 2, static_cast<int>(base) - 2, static_cast<int>(2 * half) - 4, 2,
                       dark);
      }
      break;
    case 2:
      tree.fill_ellipse(32.0f, 46.0f, 29.0f, 19.0f, canopy);
      tree.fill_ellipse(18.0f, 40.0f, 12.0f, 11.0f, canopy);
      tree.fill_ellipse(46.0f, 40.0f, 12.0f, 11.0f, canopy);
      tree.fill_ellipse(38.0f, 54.0f, 16.0f, 8.0f, dark);
      tree.fill_ellipse(24.0f, 38.0f, 10.0f, 6.0f, light);
      break;
    default:
      for (const auto& [x, y, r] : std::array<std::array<float, 3>, 6>{{
               {32, 22, 16}, {16, 38, 14}, {48, 38, 14}, {24, 52, 13}, {42, 52, 13}, {32, 40, 17}}}) {
        tree.fill_ellipse(x, y, r, r, canopy);
      }
      tree.fill_ellipse(40.0f, 52.0f, 13.0f, 9.0f, dark);
      tree.fill_ellipse(24.0f, 26.0f, 9.0f, 7.0f, light);
      tree.fill_ellipse(16.0f, 40.0f, 5.0f, 4.0f, light);
      break;
  }
  // The outline follows the finished shape, so it has to come after the trunk and every part of
  // the crown.
  tree.outline(outline_colour(canopy));
  return tree;
}

}  // namespace

TestSprite tree_sheet(const std::string& name, std::uint32_t seed) {
  Canvas sheet(kTreeWidth * kTreeVariants, kTreeHeight);
  TestSprite sprite;
  for (int v = 0; v < kTreeVariants; ++v) {
    sheet.draw(tree_picture(archive_colour(name, seed), v), v * kTreeWidth, 0);
    // The pivot moves the picture so that the trunk's foot, (32, 84) in the picture, lands on (16,
    // 26) in the tile: 16 - 32 = -16 across and 26 - 84 = -58 down.
    sprite.rects.push_back(rect(v * kTreeWidth, 0, kTreeWidth, kTreeHeight, kTrunkInTileX - kTrunkX,
                                kTrunkInTileY - kTrunkY));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

namespace {

// The shadow is the tree's silhouette laid on the ground the way the client
// lays a body's: leaning up and left, a third as tall.
constexpr int kShadowWidth = kTreeWidth + kTrunkY;
// A third of the 84 rows above the foot is 28, and the spare rows leave a margin: the height is 31
// and the foot lies on row 29.
constexpr int kShadowHeight = kTrunkY / 3 + 3;
constexpr int kShadowBaseY = kShadowHeight - 2;
constexpr std::uint8_t kShadowAlpha = 120;

constexpr const char* kTreeArchive = "objects/trees1";
constexpr const char* kTreeShadowArchive = "objects/treeshadows";
// The shadow is drawn from the tile's middle, the tree from its corner.
constexpr int kShadowPivotX = kTrunkInTileX - kTilePixels / 2 - (kTrunkX + kTrunkY);
// Both pivots bring the shadow's foot, column kTrunkX + kTrunkY = 116 of row kShadowBaseY, onto
// the same tile point as the trunk's foot. Half a tile is taken off because this sprite is placed
// from the tile's middle; change the trunk constants and both follow.
constexpr int kShadowPivotY = kTrunkInTileY - kTilePixels / 2 - kShadowBaseY;

// Works backwards from each shadow pixel to the tree pixels that would fall on it, so the shadow
// has no holes and each pixel is set at most once, at one even alpha. Only the tree's alpha is
// read; its colours leave no trace.
Canvas tree_shadow_picture(int variant, std::uint32_t seed) {
  // The shadows fall from the trees of the same seed.
  const Canvas tree = tree_picture(archive_colour(kTreeArchive, seed), variant);
  const Rgb8 colour = archive_colour(kTreeShadowArchive, seed);
  Canvas shadow(kShadowWidth, kShadowHeight);
  for (int sy = 0; sy < kShadowHeight; ++sy) {
    for (int sx = 0; sx < kShadowWidth; ++sx) {
      bool covered = false;
      for (int k = 0; k < 3 && !covered; ++k) {
        // One shadow row stands for three tree rows, and a hit in any of them is enough, so thin
        // parts survive the squeeze. Row 28 looks at tree rows 81 to 83; row 29 starts at the
        // foot, 84, and the test below drops the rows under it.
        const int ty = kTrunkY + (sy - kShadowBaseY) * 3 + k;
        // This comes down to sx - ty, the lean: the foot at (32, 84) falls on column 116, while a
        // point in column 32 of the tree's top row falls on column 32, 84 pixels further left.
        const int tx = sx - kTrunkY + (kTrunkY - ty);
        covered = ty <= kTrunkY && tree.alpha_at(tx, ty) != 0;
      }
      if (covered) shadow.set(sx, sy, colour, kShadowAlpha);
    }
  }
  return shadow;
}

}  // namespace

TestSprite tree_shadow_sheet(std::uint32_t seed) {
  Canvas sheet(kShadowWidth * kTreeVariants, kShadowHeight);
  TestSprite sprite;
  for (int v = 0; v < kTreeVariants; ++v) {
    sheet.draw(tree_shadow_picture(v, seed), v * kShadowWidth, 0);
    sprite.rects.push_back(rect(v * kShadowWidth, 0, kShadowWidth, kShadowHeight, kShadowPivotX, kShadowPivotY));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

namespace {

// Sizes of one house picture in pixels; roof_bottom is the row of the eaves, from which the wall
// is also measured.
struct BuildingShape {
  int width;
  int height;
  int roof_bottom;
  int anchor_left;  // the anchor tile's left edge in the picture
};

constexpr BuildingShape kBuildingShapes[kBuildingVariants] = {{96, 104, 62, 32}, {64, 80, 46, 0}};
// Each picture spans its footprint's columns, the anchor's among them.
constexpr bool fits_footprint(int v) {
  const BuildingFootprint fp = kBuildingFootprints[v];
  return kBuildingShapes[v].width == (fp.left + fp.right + 1) * kTilePixels &&
         kBuildingShapes[v].anchor_left == fp.left * kTilePixels;
}
// The variants are checked by index at compile time, so a house added to the tables needs its own
// call here. A picture out of step with its footprint would stand on the wrong tiles.
static_assert(fits_footprint(0) && fits_footprint(1));

// Paints from back to front: wall, shaded right side, base course, roof, door, windows and finally
// the outline around the whole. The canvas is exactly the size of the shape, so its last row is
// the foot of the wall.
Canvas building_picture(Rgb8 wall, Rgb8 roof, int variant) {
  const BuildingShape& s = kBuildingShapes[variant];
  Canvas house(s.width, s.height);
  const int inset = 6;
  const int bottom = s.height - 1;
  // The wall starts six rows above the eaves so that the roof overlaps it. For the 104 pixel house
  // it covers rows 56 to 103, and the roof then hides the rows down to 62.
  house.fill_rect(inset, s.roof_bottom - 6, s.width - 2 * inset, bottom - s.roof_bottom + 7, wall);
  house.fill_rect(s.width - inset - 10, s.roof_bottom - 6, 10, bottom - s.roof_bottom + 7, scaled(wall, 0.86f));
  house.fill_rect(inset, bottom - 4, s.width - 2 * inset, 5, scaled(blended(wall, Rgb8{120, 120, 120}, 0.6f), 0.8f));
  // The roof, seen from the front, with rows of shingles.
  const float eave = static_cast<float>(s.roof_bottom);
  house.fill_polygon({{0.0f, eave}, {static_cast<float>(s.width), eave}, {s.width - 14.0f, 8.0f}, {14.0f, 8.0f}}, roof);
  for (int y = 16; y < s.roof_bottom - 2; y += 8) {
    // t runs from 0 at the ridge to 1 at the eaves, and the row's inset shrinks with it from 14 to
    // 0. With eaves at 62, row 16 gives t of about 0.15 and x0 = 12; the extra pixel keeps the
    // line inside the slanted edge.
    const float t = (y - 8.0f) / (eave - 8.0f);
    const int x0 = static_cast<int>(14.0f - 14.0f * t) + 1;
    house.fill_rect(x0, y, s.width - 2 * x0, 1, scaled(roof, 0.78f));
  }
  house.fill_rect(14, 8, s.width - 28, 2, scaled(roof, 1.2f));
  const Rgb8 wood{96, 64, 40};
  const Rgb8 glass{62, 84, 112};
  const int door_w = 14;
  const int door_x = s.width / 2 - door_w / 2;
  // The door ends at bottom - 5, directly above the base course, which takes the last five rows.
  house.fill_rect(door_x, bottom - 28, door_w, 24, wood);
  house.frame_rect(door_x, bottom - 28, door_w, 24, scaled(wood, 0.6f));
  house.set(door_x + door_w - 4, bottom - 16, Rgb8{200, 170, 90});
  const auto window = [&](int x) {
    house.fill_rect(x, bottom - 32, 14, 12, glass);
    house.frame_rect(x - 1, bottom - 33, 16, 14, scaled(wall, 0.6f));
    house.fill_rect(x + 6, bottom - 32, 2, 12, scaled(wall, 0.6f));
    house.fill_rect(x + 1, bottom - 31, 4, 3, blended(glass, Rgb8{200, 210, 220}, 0.5f));
  };
  window(inset + 6);
  // The second window mirrors the first: columns 70 to 83 against 12 to 25 in the 96 pixel house.
  // The narrow house keeps one.
  if (s.width > 64) window(s.width - inset - 20);
  house.outline(outline_colour(wall));
  return house;
}

}  // namespace

TestSprite building_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 wall = archive_colour(name, seed);
  const Rgb8 roof = building_roof_colour(name, seed);
  int width = 0;
  int height = 0;
  // The pictures stand side by side on a sheet as tall as the tallest, here 160 by 104. The
  // shorter one leaves blank rows below it, which its rectangle leaves out.
  for (const BuildingShape& s : kBuildingShapes) {
    width += s.width;
    height = std::max(height, s.height);
  }
  Canvas sheet(width, height);
  TestSprite sprite;
  int x = 0;
  for (int v = 0; v < kBuildingVariants; ++v) {
    const BuildingShape& s = kBuildingShapes[v];
    sheet.draw(building_picture(wall, roof, v), x, 0);
    // Drawn from the anchor tile's corner; the bottom row of the picture is
    // the anchor tile's bottom edge.
    sprite.rects.push_back(rect(x, 0, s.width, s.height, -s.anchor_left, kTilePixels - s.height));
    x += s.width;
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace sheets

using namespace sheets;

// With noise in 0..1 the hue stays between 4 and 28, so roofs vary a little while saturation and
// value are fixed. The same name and seed give the same roof, which keeps the sheet and
// draw_house_at in agreement.
Rgb8 building_roof_colour(const std::string& name, std::uint32_t seed) {
  return hsv_colour(4.0f + 24.0f * art_noise(name_hash(name), seed), 0.55f, 0.48f);
}

void draw_ground_tile(Canvas& canvas, int x, int y, const std::string& name, int frame, std::uint32_t seed) {
  paint_ground(canvas, x, y, name, frame, seed);
}

void draw_tree_at(Canvas& canvas, int x, int y, int variant, std::uint32_t seed) {
  // An out-of-range variant is drawn as the nearest valid one. The shadow goes down first so that
  // the trunk covers its foot, and the half tile added here cancels the one in the shadow's pivot.
  variant = std::clamp(variant, 0, kTreeVariants - 1);
  canvas.draw(tree_shadow_picture(variant, seed), x + kTilePixels / 2 + kShadowPivotX,
              y + kTilePixels / 2 + kShadowPivotY);
  canvas.draw(tree_picture(archive_colour(kTreeArchive, seed), variant), x + kTrunkInTileX - kTrunkX,
              y + kTrunkInTileY - kTrunkY);
}

void draw_with_shadow(Canvas& canvas, const Canvas& picture, int left, int top) {
  // The shadow the client lays under houses and bodies: the outline leaning
  // up and left, a third as tall, in translucent black.
  Canvas shadow(picture.width() + picture.height(), picture.height() / 3 + 2);
  const int shift = picture.height();
  for (int py = 0; py < picture.height(); ++py) {
    for (int px = 0; px < picture.width(); ++px) {
      if (picture.alpha_at(px, py) == 0) continue;
      const int up = py - picture.height();
      // The column comes to px + py, so each row higher moves one pixel left, and up / 3 folds
      // three rows into one. The width plus height of the canvas holds the furthest column.
      shadow.set(shift + px + up, shadow.height() - 1 + up / 3, Rgb8{}, 140);
    }
  }
  // Moving left by shift undoes the offset above, and the shadow's last row lands one row below
  // the picture, where it shows under the feet. The picture is drawn afterwards and covers the
  // rest.
  canvas.draw(shadow, left - shift, top + picture.height() - shadow.height() + 1);
  canvas.draw(picture, left, top);
}

void draw_house_at(Canvas& canvas, int x, int y, int variant, std::uint32_t seed) {
  variant = std::clamp(variant, 0, kBuildingVariants - 1);
  const std::string name = "objects/objects1";
  const BuildingShape& s = kBuildingShapes[variant];
  // Takes the offsets that building_sheet stores as the pivot, so a house in a picture stands
  // where the sprite would: its last row is the last row of tile (x, y).
  draw_with_shadow(canvas, building_picture(archive_colour(name, seed), building_roof_colour(name, seed), variant),
                   x - s.anchor_left, y + kTilePixels - s.height);
}


}  // namespace qm::dev_world
