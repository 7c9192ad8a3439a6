/*
 * Draws a sheet of structure cards, one column per build variant and one row per colouring, then a
 * small picture for each marker kind, and writes them into the effects folder. The width of each
 * card comes from the client's build table, while the cell it stands in keeps a fixed size.
 */
#include "tools/dev_world/art_crusade_structures.h"

#include <string>

#include "client/windows/crusade/crusade_build_placement.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// The card number indexes the client's table, so a table of another length has to stop the build
// here.
static_assert(kCrusadeBuildVariants.size() == kStructureCards);

constexpr const char* kEffects = "sprites/effects";
constexpr Rgb8 kVuzariv{190, 70, 70};
constexpr Rgb8 kZazuvi{70, 130, 190};
constexpr Rgb8 kGrey{110, 108, 104};
constexpr Rgb8 kStone{150, 144, 132};
constexpr Rgb8 kDark{50, 46, 42};
// Marker pictures sit on a base in the city's colour: light shapes.
constexpr Rgb8 kInk{236, 232, 224};

// A flat structure standing on the cell's floor, as wide as the card shows.
void draw_card(Canvas& c, int card, int row, int width) {
  const int left = card * kStructureCell;
  const int top = row * kStructureCell;
  const Rgb8 side = row == 0 ? kVuzariv : row == 1 ? kZazuvi : kGrey;
  const Rgb8 wall = row == 2 ? kGrey : kStone;
  // Each card's body starts ten rows lower than the one before, 90 to 120 below the cell's top,
  // which tells the four apart by height as well as width.
  const int body_top = top + 90 + card * 10;
  // The height is measured back from the cell's floor, so every body stands on it: card 3 gets 300
  // - 120 = 180 rows.
  c.fill_rect(left, body_top, width, top + kStructureCell - body_top, wall);
  c.frame_rect(left, body_top, width, top + kStructureCell - body_top, kDark);
  // A banner in the city's colour over the body.
  c.fill_rect(left + width / 4, top + 40, width / 2, body_top - top - 40, side);
  c.fill_rect(left + width / 3, top + 150, width / 3, 80, kDark);
}

// Kinds other than 40 and 41 all get the last shape; the caller's loop passes only 40 to 42.
Canvas marker(int kind) {
  Canvas c(kMarkerPictureSide, kMarkerPictureSide);
  const float mid = kMarkerPictureSide / 2.0f;
  if (kind == 40) {
    c.fill_ellipse(mid, mid, 13.0f, 13.0f, kInk);
    c.fill_ellipse(mid, mid, 8.0f, 8.0f, kDark);
  } else if (kind == 41) {
    c.fill_polygon({{mid, 2.0f}, {30.0f, mid}, {mid, 30.0f}, {2.0f, mid}}, kInk);
  } else {
    c.fill_polygon({{mid, 3.0f}, {24.0f, 12.0f}, {mid, 29.0f}, {8.0f, 12.0f}}, kInk);
  }
  return c;
}

}  // namespace

void write_crusade_structure_art(const std::filesystem::path& folder) {
  const std::filesystem::path effects = folder / kEffects;
  Canvas sheet(kStructureCell * kStructureCards, kStructureCell * kStructureRows);
  for (int card = 0; card < kStructureCards; ++card) {
    for (int row = 0; row < kStructureRows; ++row) {
      draw_card(sheet, card, row, kCrusadeBuildVariants[static_cast<std::size_t>(card)].picture_width);
    }
  }
  write_png(sheet, effects / "cnst_structures.png");
  for (int kind = kFirstMarkerKind; kind <= kLastMarkerKind; ++kind) {
    write_png(marker(kind), effects / ("mm_crusade_" + std::to_string(kind) + ".png"));
  }
}

}  // namespace qm::dev_world
