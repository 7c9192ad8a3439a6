#include "tools/dev_world/art_sheets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>

#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/world/map/map_data.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/art_fonts.h"

namespace qm::dev_world {

namespace {

using qm::test::Bytes;
using qm::test::TestFrameRect;
using qm::test::TestSprite;

TestFrameRect rect(int x, int y, int w, int h, int pivot_x, int pivot_y) {
  return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(w),
          static_cast<std::uint16_t>(h), static_cast<std::int16_t>(pivot_x), static_cast<std::int16_t>(pivot_y)};
}

std::vector<TestSprite> repeated(const TestSprite& sprite, std::uint32_t count) {
  return std::vector<TestSprite>(count, sprite);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// ---------------------------------------------------------------- ground

// One ground frame with its corner at (ox, oy).
void paint_ground(Canvas& canvas, int ox, int oy, const std::string& name, int frame, std::uint32_t seed) {
  const Rgb8 shade = ground_shade(name, frame, seed);
  canvas.fill_rect(ox, oy, kTilePixels, kTilePixels, shade);
  // A few tufts, placed by the seed, keep the shades from looking flat.
  for (std::uint32_t i = 0; i < 6; ++i) {
    const int x = ox + 4 + static_cast<int>(art_noise(seed, static_cast<std::uint32_t>(frame), i) * 24.0f);
    const int y = oy + 5 + static_cast<int>(art_noise(seed + 1, static_cast<std::uint32_t>(frame), i) * 23.0f);
    const Rgb8 tuft = scaled(shade, i % 3 == 2 ? 1.12f : 0.84f);
    canvas.set(x, y, tuft);
    canvas.set(x - 1, y - 1, tuft);
    canvas.set(x + 1, y - 1, tuft);
  }
  const Rgb8 grid = grid_line_colour(name, seed);
  canvas.fill_rect(ox, oy, kTilePixels, 1, grid);
  canvas.fill_rect(ox, oy, 1, kTilePixels, grid);
}

// The ground draws a tile's frame from the tile's top-left corner.
TestSprite ground_sheet(const std::string& name, std::uint32_t seed) {
  Canvas sheet(kTilePixels * kGroundShades, kTilePixels);
  TestSprite sprite;
  for (int frame = 0; frame < kGroundShades; ++frame) {
    paint_ground(sheet, frame * kTilePixels, 0, name, frame, seed);
    sprite.rects.push_back(rect(frame * kTilePixels, 0, kTilePixels, kTilePixels, 0, 0));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

// ---------------------------------------------------------------- trees

constexpr int kTreeWidth = 64;
constexpr int kTreeHeight = 88;
constexpr int kTrunkX = 32;
constexpr int kTrunkY = 84;
// A tree is drawn from its tile's corner; its trunk stands this far into the tile.
constexpr int kTrunkInTileX = 16;
constexpr int kTrunkInTileY = 26;

Canvas tree_picture(Rgb8 canopy, int variant) {
  Canvas tree(kTreeWidth, kTreeHeight);
  const Rgb8 trunk{104, 72, 46};
  const Rgb8 dark = scaled(canopy, 0.78f);
  const Rgb8 light = scaled(canopy, 1.18f);
  const int trunk_top = variant == 1 ? 68 : 56;
  tree.fill_rect(kTrunkX - 3, trunk_top, 7, kTrunkY - trunk_top + 1, trunk);
  tree.fill_rect(kTrunkX + 2, trunk_top, 2, kTrunkY - trunk_top + 1, scaled(trunk, 0.75f));
  switch (variant) {
    case 1:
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
  tree.outline(outline_colour(canopy));
  return tree;
}

TestSprite tree_sheet(const std::string& name, std::uint32_t seed) {
  Canvas sheet(kTreeWidth * kTreeVariants, kTreeHeight);
  TestSprite sprite;
  for (int v = 0; v < kTreeVariants; ++v) {
    sheet.draw(tree_picture(archive_colour(name, seed), v), v * kTreeWidth, 0);
    sprite.rects.push_back(rect(v * kTreeWidth, 0, kTreeWidth, kTreeHeight, kTrunkInTileX - kTrunkX,
                                kTrunkInTileY - kTrunkY));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

// The shadow is the tree's silhouette laid on the ground the way the client
// lays a body's: leaning up and left, a third as tall.
constexpr int kShadowWidth = kTreeWidth + kTrunkY;
constexpr int kShadowHeight = kTrunkY / 3 + 3;
constexpr int kShadowBaseY = kShadowHeight - 2;
constexpr std::uint8_t kShadowAlpha = 120;

constexpr const char* kTreeArchive = "objects/trees1";
constexpr const char* kTreeShadowArchive = "objects/treeshadows";
// The shadow is drawn from the tile's middle, the tree from its corner.
constexpr int kShadowPivotX = kTrunkInTileX - kTilePixels / 2 - (kTrunkX + kTrunkY);
constexpr int kShadowPivotY = kTrunkInTileY - kTilePixels / 2 - kShadowBaseY;

Canvas tree_shadow_picture(int variant, std::uint32_t seed) {
  // The shadows fall from the trees of the same seed.
  const Canvas tree = tree_picture(archive_colour(kTreeArchive, seed), variant);
  const Rgb8 colour = archive_colour(kTreeShadowArchive, seed);
  Canvas shadow(kShadowWidth, kShadowHeight);
  for (int sy = 0; sy < kShadowHeight; ++sy) {
    for (int sx = 0; sx < kShadowWidth; ++sx) {
      bool covered = false;
      for (int k = 0; k < 3 && !covered; ++k) {
        const int ty = kTrunkY + (sy - kShadowBaseY) * 3 + k;
        const int tx = sx - kTrunkY + (kTrunkY - ty);
        covered = ty <= kTrunkY && tree.alpha_at(tx, ty) != 0;
      }
      if (covered) shadow.set(sx, sy, colour, kShadowAlpha);
    }
  }
  return shadow;
}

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

// ---------------------------------------------------------------- buildings

struct BuildingShape {
  int width;
  int height;
  int roof_bottom;
  int anchor_left;  // the anchor tile's left edge in the picture
};

constexpr BuildingShape kBuildingShapes[kBuildingVariants] = {{96, 104, 62, 32}, {64, 80, 46, 0}};

Canvas building_picture(Rgb8 wall, Rgb8 roof, int variant) {
  const BuildingShape& s = kBuildingShapes[variant];
  Canvas house(s.width, s.height);
  const int inset = 6;
  const int bottom = s.height - 1;
  house.fill_rect(inset, s.roof_bottom - 6, s.width - 2 * inset, bottom - s.roof_bottom + 7, wall);
  house.fill_rect(s.width - inset - 10, s.roof_bottom - 6, 10, bottom - s.roof_bottom + 7, scaled(wall, 0.86f));
  house.fill_rect(inset, bottom - 4, s.width - 2 * inset, 5, scaled(blended(wall, Rgb8{120, 120, 120}, 0.6f), 0.8f));
  // The roof, seen from the front, with rows of shingles.
  const float eave = static_cast<float>(s.roof_bottom);
  house.fill_polygon({{0.0f, eave}, {static_cast<float>(s.width), eave}, {s.width - 14.0f, 8.0f}, {14.0f, 8.0f}}, roof);
  for (int y = 16; y < s.roof_bottom - 2; y += 8) {
    const float t = (y - 8.0f) / (eave - 8.0f);
    const int x0 = static_cast<int>(14.0f - 14.0f * t) + 1;
    house.fill_rect(x0, y, s.width - 2 * x0, 1, scaled(roof, 0.78f));
  }
  house.fill_rect(14, 8, s.width - 28, 2, scaled(roof, 1.2f));
  const Rgb8 wood{96, 64, 40};
  const Rgb8 glass{62, 84, 112};
  const int door_w = 14;
  const int door_x = s.width / 2 - door_w / 2;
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
  if (s.width > 64) window(s.width - inset - 20);
  house.outline(outline_colour(wall));
  return house;
}

Rgb8 roof_colour(const std::string& name, std::uint32_t seed) {
  return hsv_colour(4.0f + 24.0f * art_noise(name_hash(name), seed), 0.55f, 0.48f);
}

TestSprite building_sheet(const std::string& name, std::uint32_t seed) {
  const Rgb8 wall = archive_colour(name, seed);
  const Rgb8 roof = roof_colour(name, seed);
  int width = 0;
  int height = 0;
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

TestSprite panel_sheet(const std::string& name, std::uint32_t seed);

// ---------------------------------------------------------------- characters

// Walking and running show the poses in this order.
constexpr int kWalkCycle[4] = {1, 0, 2, 0};

struct CharacterSheet {
  int sprites_per_direction_cycle = 8;  // sprite index i faces direction i % 8 + 1
  std::function<bool(int motion)> walking;
  std::function<void(Canvas&, int foot_x, int direction, int pose)> draw;
  int frames = 1;
};

std::vector<TestSprite> character_sprites(std::uint32_t count, const CharacterSheet& sheet) {
  std::array<Bytes, 8> by_direction;
  for (int d = 0; d < 8; ++d) {
    Canvas strip(kFigureCellWidth * kFigurePoses, kFigureCellHeight);
    for (int pose = 0; pose < kFigurePoses; ++pose) {
      sheet.draw(strip, kFigureCellWidth * pose + kFigureFootX, d + 1, pose);
    }
    by_direction[static_cast<std::size_t>(d)] = encode_png(strip);
  }
  std::vector<TestSprite> out;
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    TestSprite sprite;
    sprite.image = by_direction[i % 8];
    const bool walking = sheet.walking(static_cast<int>(i / 8));
    for (int f = 0; f < sheet.frames; ++f) {
      const int pose = walking ? kWalkCycle[f % 4] : 0;
      sprite.rects.push_back(rect(kFigureCellWidth * pose, 0, kFigureCellWidth, kFigureCellHeight, -kFigureFootX,
                                  -kFigureFootY));
    }
    out.push_back(std::move(sprite));
  }
  return out;
}

std::vector<TestSprite> body_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  FigureLook look;
  look.tunic = archive_colour(archive.name, seed);
  look.skin = skin_colour(archive.name);
  look.skirt = contains(archive.name, "woman");
  CharacterSheet sheet;
  // Player motions 2, 3 and 4 walk, fight-walk and run.
  sheet.walking = [](int motion) { return motion >= 2 && motion <= 4; };
  sheet.draw = [&](Canvas& c, int foot_x, int d, int pose) { draw_figure(c, foot_x, kFigureFootY, look, d, pose); };
  sheet.frames = body_frames();
  return character_sprites(archive.sprites, sheet);
}

std::vector<TestSprite> creature_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  const Rgb8 base = archive_colour(archive.name, seed);
  FigureLook look;
  look.tunic = base;
  look.skin = creature_skin(archive.name, seed);
  look.horns = true;
  const bool pet = archive_kind(archive.name) == ArtKind::pet;
  CharacterSheet sheet;
  // A creature's second motion is its walk.
  sheet.walking = [](int motion) { return motion == 1; };
  sheet.draw = [&](Canvas& c, int foot_x, int d, int pose) {
    if (pet) {
      draw_pet(c, foot_x, kFigureFootY, base, d, pose);
    } else {
      draw_figure(c, foot_x, kFigureFootY, look, d, pose);
    }
  };
  sheet.frames = creature_frames();
  return character_sprites(archive.sprites, sheet);
}

// A body-part sheet holds all eight directions in one sprite, one run of
// frames a direction; the client's magic motion draws 16 frames a direction
// and its two damage motions 4, the others 8.
int part_frames_per_direction(int column) {
  if (column == 8) return 16;
  if (column == 9 || column == 10) return 4;
  return 8;
}

std::vector<TestSprite> part_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  const Rgb8 base = archive_colour(archive.name, seed);
  const bool hair = contains(archive.name, "hair");
  const bool long_hair = contains(archive.name, "female");
  const int columns = qm::loading_keys::kPartColumns;
  std::vector<Bytes> by_group;
  std::vector<TestSprite> out;
  out.reserve(archive.sprites);
  for (std::uint32_t i = 0; i < archive.sprites; ++i) {
    const int group = static_cast<int>(i) / columns;
    if (static_cast<int>(by_group.size()) <= group) {
      Canvas strip(kFigureCellWidth * 8, kFigureCellHeight);
      for (int d = 1; d <= 8; ++d) {
        const int foot_x = kFigureCellWidth * (d - 1) + kFigureFootX;
        if (hair) {
          draw_hair(strip, foot_x, kFigureFootY, d, group, long_hair, base);
        } else {
          draw_belt(strip, foot_x, kFigureFootY, d, base);
        }
      }
      by_group.push_back(encode_png(strip));
    }
    TestSprite sprite;
    sprite.image = by_group[static_cast<std::size_t>(group)];
    const int per_direction = part_frames_per_direction(static_cast<int>(i) % columns);
    for (int f = 0; f < 8 * per_direction; ++f) {
      sprite.rects.push_back(rect(kFigureCellWidth * (f / per_direction), 0, kFigureCellWidth, kFigureCellHeight,
                                  -kFigureFootX, -kFigureFootY));
    }
    out.push_back(std::move(sprite));
  }
  return out;
}

// The paper doll of the character screens: a large figure facing the viewer
// whose body sheet has a frame a skin and whose hair and underwear sheets a
// frame a style. It reads the male body, hair and underwear under keys 200,
// 218 and 219 and the female ones under 240, 258 and 259.
constexpr int kDollScale = 3;
// The highest hair stands this far above the feet.
constexpr int kDollTop = (kFigureFootY - 52) * kDollScale;
enum class DollLayer { body, hair, underwear };
struct DollSheet {
  std::int32_t key;
  DollLayer layer;
  bool female;
};
constexpr DollSheet kDollSheets[] = {{200, DollLayer::body, false},      {218, DollLayer::hair, false},
                                     {219, DollLayer::underwear, false}, {240, DollLayer::body, true},
                                     {258, DollLayer::hair, true},       {259, DollLayer::underwear, true}};

TestSprite doll_sheet(const DollSheet& doll, const std::string& name, std::uint32_t seed) {
  const int frames = doll.layer == DollLayer::body ? 3 : qm::loading_keys::kPartGroups;
  const int cell_w = kFigureCellWidth * kDollScale;
  const int cell_h = kFigureCellHeight * kDollScale;
  Canvas sheet(cell_w * frames, cell_h);
  TestSprite sprite;
  const Rgb8 base = archive_colour(name, seed);
  for (int f = 0; f < frames; ++f) {
    Canvas cell(kFigureCellWidth, kFigureCellHeight);
    constexpr int kFacingViewer = 5;
    switch (doll.layer) {
      case DollLayer::body: {
        FigureLook look;
        look.tunic = base;
        look.skin = skin_colour(qm::loading::kBodyModels[(doll.female ? 3 : 0) + f]);
        look.skirt = doll.female;
        draw_figure(cell, kFigureFootX, kFigureFootY, look, kFacingViewer, 0);
        break;
      }
      case DollLayer::hair:
        draw_hair(cell, kFigureFootX, kFigureFootY, kFacingViewer, f, doll.female, base);
        break;
      case DollLayer::underwear: draw_belt(cell, kFigureFootX, kFigureFootY, kFacingViewer, base); break;
    }
    sheet.draw(cell.upscaled(kDollScale), f * cell_w, 0);
    // The character screens crop the doll to a portrait from its frame's top
    // down, so the frame starts at the hair.
    sprite.rects.push_back(rect(f * cell_w, kDollTop, cell_w, cell_h - kDollTop, -kFigureFootX * kDollScale,
                                kDollTop - kFigureFootY * kDollScale));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

std::vector<TestSprite> doll_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  std::vector<TestSprite> sprites = repeated(panel_sheet(archive.name, seed), archive.sprites);
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kEquipModels.pairs) {
    if (pair.entry >= sprites.size()) continue;
    for (const DollSheet& doll : kDollSheets) {
      if (doll.key == pair.key) sprites[pair.entry] = doll_sheet(doll, archive.name, seed);
    }
  }
  return sprites;
}

// ---------------------------------------------------------------- effects

constexpr int kGlowCell = 48;
constexpr int kGlowCells = 4;
constexpr int kEffectFrames = 24;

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

// ---------------------------------------------------------------- icons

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

// ---------------------------------------------------------------- interface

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

constexpr int kCursorCell = 24;
// The frames the client picks: 0 plain, 1 and 2 blinking over the own
// character, 3 attack, 4 and 5 spell aim, 6 talk, 8 wait, 9 to 11 the
// centred aim rings, 13 over a teleport.
constexpr int kCursorFrames = 14;

void draw_arrow(Canvas& c, int ox, Rgb8 fill) {
  const auto at = [&](float x, float y) { return ArtPoint{ox + 1 + x, 1 + y}; };
  c.fill_polygon({at(0, 0), at(0, 17), at(4, 13), at(7, 20), at(10, 19), at(7, 12), at(12, 12)}, fill);
}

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

}  // namespace

BuildingFootprint building_footprint(int frame) {
  const BuildingShape& s = kBuildingShapes[frame == 1 ? 1 : 0];
  const int tiles_wide = s.width / kTilePixels;
  const int left = s.anchor_left / kTilePixels;
  return {left, tiles_wide - left - 1, 1};
}

std::uint32_t cursor_entry() {
  for (const qm::loading::FixedPair& pair : qm::loading::fixed_lists::kGameDialogs.pairs) {
    if (pair.key == 0) return pair.entry;
  }
  return 0;
}

int body_frames() {
  int longest = 0;
  for (int action = 0; action < kTimingActions; ++action) {
    longest = std::max<int>(longest, player_action_timing(action).max_frame);
  }
  return longest + 1;
}

int creature_frames() {
  static const int frames = [] {
    // The map reader fills the client's timing table; kept off the stack.
    const auto map = std::make_unique<CMapData>(nullptr);
    int longest = 0;
    for (const auto& type : map->action_timing) {
      for (const ActionTiming& timing : type) longest = std::max<int>(longest, timing.max_frame);
    }
    return longest + 1;
  }();
  return frames;
}

std::vector<TestSprite> placeholder_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  const std::string& name = archive.name;
  switch (archive_kind(name)) {
    case ArtKind::ground: return repeated(ground_sheet(name, seed), archive.sprites);
    case ArtKind::tree: return repeated(tree_sheet(name, seed), archive.sprites);
    case ArtKind::tree_shadow: return repeated(tree_shadow_sheet(seed), archive.sprites);
    case ArtKind::building: return repeated(building_sheet(name, seed), archive.sprites);
    case ArtKind::body: return body_sprites(archive, seed);
    case ArtKind::body_part: return part_sprites(archive, seed);
    case ArtKind::creature:
    case ArtKind::pet: return creature_sprites(archive, seed);
    case ArtKind::effect: return repeated(effect_sheet(name, seed), archive.sprites);
    case ArtKind::icon: return repeated(icon_sheet(name, seed), archive.sprites);
    case ArtKind::interface_sheet: break;
  }
  if (name == qm::loading::fixed_lists::kSpriteFonts.archive) return font_sprites(archive.sprites);
  if (name == qm::loading::fixed_lists::kEquipModels.archive) return doll_sprites(archive, seed);
  std::vector<TestSprite> sprites = repeated(panel_sheet(name, seed), archive.sprites);
  if (name == kCursorArchive && cursor_entry() < sprites.size()) {
    sprites[cursor_entry()] = cursor_sheet(name, seed);
  }
  return sprites;
}

void draw_ground_tile(Canvas& canvas, int x, int y, const std::string& name, int frame, std::uint32_t seed) {
  paint_ground(canvas, x, y, name, frame, seed);
}

void draw_tree_at(Canvas& canvas, int x, int y, int variant, std::uint32_t seed) {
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
      shadow.set(shift + px + up, shadow.height() - 1 + up / 3, Rgb8{}, 140);
    }
  }
  canvas.draw(shadow, left - shift, top + picture.height() - shadow.height() + 1);
  canvas.draw(picture, left, top);
}

void draw_house_at(Canvas& canvas, int x, int y, int variant, std::uint32_t seed) {
  variant = std::clamp(variant, 0, kBuildingVariants - 1);
  const std::string name = "objects/objects1";
  const BuildingShape& s = kBuildingShapes[variant];
  draw_with_shadow(canvas, building_picture(archive_colour(name, seed), roof_colour(name, seed), variant),
                   x - s.anchor_left, y + kTilePixels - s.height);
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
