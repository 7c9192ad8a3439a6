// Round badges, one per frame, for the sheets whose frames are icons picked
// by number: the achievement icons (sheet 93) and the monster icons (sheet
// 50, whose frames also stand for the achievements numbered from 1000); and
// the two town emblems (sprite 96).
#include <string>

#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world::sheets {

namespace {

constexpr int kBadgeCell = 32;

Rgb8 badge_colour(const std::string& name, std::uint32_t seed, int frame) {
  const Rgb8 base = archive_colour(name, seed + static_cast<std::uint32_t>(frame) * 7919u);
  return scaled(base, 1.2f);
}

}  // namespace

qm::test::TestSprite badge_sheet(const std::string& name, std::uint32_t seed, int frames) {
  Canvas sheet(kBadgeCell * frames, kBadgeCell);
  qm::test::TestSprite sprite;
  for (int f = 0; f < frames; ++f) {
    const Rgb8 colour = badge_colour(name, seed, f);
    Canvas cell(kBadgeCell, kBadgeCell);
    // The rim in the archive's own colour, the face in the frame's.
    cell.fill_ellipse(15.5f, 15.5f, 13.0f, 13.0f, archive_colour(name, seed));
    cell.fill_ellipse(15.5f, 15.5f, 11.0f, 11.0f, colour);
    // A mark that tells neighbouring frames apart: f + 1 notches on the rim.
    for (int n = 0; n <= f % 8; ++n) cell.fill_rect(6 + 3 * n, 14, 2, 4, scaled(colour, 0.5f));
    sheet.draw(cell, f * kBadgeCell, 0);
    // Drawn centred on the point given.
    sprite.rects.push_back(rect(f * kBadgeCell, 0, kBadgeCell, kBadgeCell, -kBadgeCell / 2, -kBadgeCell / 2));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

qm::test::TestSprite city_emblem_sheet(const std::string& name, std::uint32_t seed) {
  constexpr int kSide = 32;
  constexpr Rgb8 kTowns[] = {{200, 70, 60}, {70, 120, 200}};
  Canvas sheet(kSide * 2, kSide);
  qm::test::TestSprite sprite;
  for (int f = 0; f < 2; ++f) {
    // A shield in the town's colour with a light band, so the two read apart
    // by shape as well: Vuzariv's band runs across, Zazuvi's down. The rim
    // is the archive's own colour.
    Canvas cell(kSide, kSide);
    cell.fill_polygon({{3, 2}, {29, 2}, {29, 16}, {16, 30}, {3, 16}}, kTowns[f]);
    if (f == 0) {
      cell.fill_rect(3, 11, 26, 5, Rgb8{230, 214, 170});
    } else {
      cell.fill_rect(13, 2, 6, 26, Rgb8{230, 214, 170});
    }
    cell.outline(archive_colour(name, seed));
    sheet.draw(cell, f * kSide, 0);
    sprite.rects.push_back(rect(f * kSide, 0, kSide, kSide, 0, 0));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace qm::dev_world::sheets
