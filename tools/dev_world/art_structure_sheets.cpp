/*
 * Draws one still picture per planted structure and presents it as every frame of the archive's
 * sprites. The archive's name picks the structure through the client's own tower table, and name
 * and seed together pick the accent colour. The stonework, wood and crystal keep fixed colours, so
 * only the accent varies between seeds.
 */
#include "tools/dev_world/art_structure_sheets.h"

#include <span>

#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/stages_characters.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_sheet_parts.h"
#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world {

namespace {

// These match the owner types 36..39 that the client's tower sets are keyed by; the lookup and the
// drawing both depend on them.
constexpr int kArrowTower = 36;
constexpr int kCannonTower = 37;
constexpr int kManaCollector = 38;
constexpr int kDetector = 39;

constexpr Rgb8 kStone{150, 144, 132};
constexpr Rgb8 kDark{50, 46, 42};
constexpr Rgb8 kWood{120, 82, 50};
constexpr Rgb8 kMana{90, 150, 235};
constexpr Rgb8 kLens{235, 210, 90};

// A stone body from `top` down to the foot, with a darker base course.
void body(Canvas& c, int half_width, int top, Rgb8 stone) {
  // The + 1 in the heights makes the foot row itself part of the body: with top 20 it fills rows
  // 20..92, and the base course covers rows 87..92. The frame comes last so that the fills don't
  // paint over it.
  const int left = kStructureFootX - half_width;
  c.fill_rect(left, top, 2 * half_width, kStructureFootY + 1 - top, stone);
  c.fill_rect(left, kStructureFootY - 5, 2 * half_width, 6, scaled(stone, 0.7f));
  c.frame_rect(left, top, 2 * half_width, kStructureFootY + 1 - top, kDark);
}

void battlements(Canvas& c, int half_width, int top, Rgb8 stone) {
  const int left = kStructureFootX - half_width;
  // Blocks 5 wide every 8 pixels leave gaps of 3. A half width of 12 starts at x = 20 and gives
  // blocks at 20, 28 and 36, inside the wall's 20..43. They stand on the six rows above `top`, so
  // `top` must be at least 6.
  for (int x = left; x < left + 2 * half_width; x += 8) {
    c.fill_rect(x, top - 6, 5, 6, stone);
    c.frame_rect(x, top - 6, 5, 6, kDark);
  }
}

Canvas picture(int type, Rgb8 accent) {
  Canvas c(kStructureSheetWidth, kStructureSheetHeight);
  const int mid = kStructureFootX;
  switch (type) {
    case kArrowTower:
      // Tall and narrow, with arrow slits and a pennant.
      body(c, 12, 20, kStone);
      battlements(c, 12, 20, kStone);
      for (const int y : {32, 52}) c.fill_rect(mid - 1, y, 3, 10, kDark);
      c.line(mid, 14, mid, 2, kWood);
      c.fill_polygon({{float(mid), 2.0f}, {float(mid + 12), 6.0f}, {float(mid), 10.0f}}, accent);
      break;
    case kCannonTower:
      // Squat and wide, a barrel over the wall.
      body(c, 20, 46, scaled(kStone, 0.9f));
      battlements(c, 20, 46, scaled(kStone, 0.9f));
      c.fill_rect(mid - 2, 30, 24, 8, kDark);
      c.fill_ellipse(float(mid + 22), 34.0f, 3.0f, 4.0f, scaled(kDark, 0.6f));
      c.fill_rect(mid - 8, 58, 16, 6, accent);
      break;
    case kManaCollector:
      // A low plinth holding a crystal.
      body(c, 16, 70, kStone);
      c.fill_polygon({{float(mid), 26.0f}, {float(mid + 10), 48.0f}, {float(mid), 70.0f}, {float(mid - 10), 48.0f}},
                     kMana);
      c.line(mid, 26, mid, 70, scaled(kMana, 1.3f));
      c.fill_rect(mid - 12, 74, 24, 4, accent);
      break;
    case kDetector:
    // Type 0, the lookup's answer for an unknown archive, also lands here and gets the detector's
    // picture.
    default:
      // A slim pillar carrying a watching lens.
      body(c, 6, 40, kStone);
      c.fill_rect(mid - 12, kStructureFootY - 7, 24, 8, scaled(kStone, 0.7f));
      c.fill_ellipse(float(mid), 28.0f, 13.0f, 9.0f, kDark);
      c.fill_ellipse(float(mid), 28.0f, 10.0f, 6.0f, kLens);
      c.fill_ellipse(float(mid), 28.0f, 4.0f, 4.0f, kDark);
      c.fill_rect(mid - 4, 60, 8, 6, accent);
      break;
  }
  return c;
}

}  // namespace

int planted_structure_type(std::string_view archive) {
  for (const int type : {kArrowTower, kCannonTower, kManaCollector, kDetector}) {
    // A set counts only if both its key and its archive name match, so a tower set belonging to
    // some other type falls through to 0.
    for (const qm::loading::StageSet& set : qm::loading::kMonsterSetsTowers) {
      if (set.first == qm::loading_keys::npc_block_key(type) && archive == set.archive) return type;
    }
  }
  return 0;
}

std::vector<qm::test::TestSprite> structure_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  qm::test::TestSprite sprite;
  sprite.image = encode_png(picture(planted_structure_type(archive.name), archive_colour(archive.name, seed)));
  const int frames = creature_frames();
  for (int f = 0; f < frames; ++f) {
    // All frames share the whole 64 by 96 picture. The negative offsets move its corner 32 left
    // and 92 up from the drawing point, which puts the foot pixel on that point.
    sprite.rects.push_back(sheets::rect(0, 0, kStructureSheetWidth, kStructureSheetHeight, -kStructureFootX,
                                        -kStructureFootY));
  }
  return sheets::repeated(sprite, archive.sprites);
}

}  // namespace qm::dev_world
