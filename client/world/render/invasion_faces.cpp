// Monster faces and busts from the two invasion sheets, with the disc, rim
// and ring cells of the sheets' last row; also the badges other HUD panels
// use. A sheet's size is asked once per renderer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "client/base/static_reset.h"
#include "client/render/renderer.h"
#include "client/ui/hud/hud_paint.h"
#include "client/ui/ui_theme.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/invasion_hud_parts.h"

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

namespace invasion_hud {
namespace {

// The boss portraits of the sheets' row 8, column by column.
constexpr std::array<int, 8> kPortraitTypes{81, 66, 73, 101, 109, 100, 97, 105};
constexpr int kPortraitRow = 8;
constexpr int kLastType = 127;
constexpr Colour kBossDisc{200, 40, 50, 255};
constexpr Colour kBossRing{220, 70, 60, 255};
// The size callers ask for is 88 percent of the cell that is drawn: a size of 44 gives a side of
// 44 / 0.88 = 50.
constexpr float kCellOverhang = 0.88f;
constexpr float kDiscDarkening = 0.6f;

// The remembered answer for one sheet. It holds for the renderer in asked; a size of 0 by 0 means
// that the renderer could not give one.
struct SheetSize {
  const IRenderer* asked = nullptr;
  int width = 0;
  int height = 0;
};

struct Sheets {
  SheetSize faces;
  SheetSize busts;
};

// The static lives inside the function so that it exists on first use, whichever file's static
// objects are set up first.
Sheets& sheets() {
  static Sheets s;
  return s;
}

// The value is never read. The constant exists so that its initialiser registers the reset at
// start-up.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { sheets() = Sheets{}; });

// False while the sheet is missing or too small to hold its grid.
bool sheet_cell_size(IRenderer* renderer, const char* sheet, int& cell_width, int& cell_height) {
  // The sheet is told apart by its address and not by its text, so busts must be passed as
  // kBustsSheet itself.
  SheetSize& size = sheet == kBustsSheet ? sheets().busts : sheets().faces;
  if (size.asked != renderer) {
    // The renderer is noted before the question is asked, so a failure is remembered too and not
    // repeated on every cell. The sheet is asked for again after a change of renderer or a static
    // reset.
    size.asked = renderer;
    if (!renderer->get_image_size(sheet, &size.width, &size.height)) size.width = size.height = 0;
  }
  // A sheet with fewer pixels than columns or rows would give cells of size 0.
  if (size.width < kSheetColumns || size.height < kSheetRows) return false;
  cell_width = size.width / kSheetColumns;
  cell_height = size.height / kSheetRows;
  return true;
}

Colour with_alpha(Colour c, float alpha) {
  // Scales the colour's own alpha and does not replace it: 200 at 0.5 becomes 100. The clamp keeps
  // an alpha outside 0 to 1 from leaving the byte range.
  c.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * c.a));
  return c;
}

Colour darkened(Colour c) { return lerp_color(c, kBlack, kDiscDarkening, c.a); }

}  // namespace

void draw_sheet_cell(IRenderer* renderer, const char* sheet, int column, int row, float x, float y,
                     float size, Colour colour) {
  // The negated comparison also turns away a size that is not a number, which size <= 0 would let
  // through.
  if (renderer == nullptr || colour.a == 0 || !(size > 0.0f)) return;
  int cell_width = 0;
  int cell_height = 0;
  if (!sheet_cell_size(renderer, sheet, cell_width, cell_height)) return;
  // The point x, y is the centre of the cell, so half of the enlarged side is taken off both ways.
  const float side = size / kCellOverhang;
  renderer->draw_image(sheet, x - side / 2.0f, y - side / 2.0f, side, side, column * cell_width,
                       row * cell_height, cell_width, cell_height, &colour, false, false, nullptr,
                       0.0f, 0.0f);
}

}  // namespace invasion_hud

using namespace invasion_hud;

// Builds the face from the back to the front: the darkened disc, the monster, then the edge. All
// layers share the centre and size, so they line up, and the order must stay or the disc would
// cover the face.
void draw_monster_face(IRenderer* renderer, bool bust, int npc_type, bool boss, float x, float y,
                       float size, float alpha) {
  if (renderer == nullptr) return;
  const char* sheet = bust ? kBustsSheet : kFacesSheet;
  const Colour disc = darkened(boss ? kBossDisc : accent_light());
  draw_sheet_cell(renderer, sheet, kDiscCell, kMarkerRow, x, y, size, with_alpha(disc, alpha));

  const auto portrait = std::find(kPortraitTypes.begin(), kPortraitTypes.end(), npc_type);
  // The portrait row is tried first, so type 81 shows column 0 of row 8 and not its cell in the
  // regular grid. A type outside both gets the disc and edge without a face.
  if (portrait != kPortraitTypes.end()) {
    draw_sheet_cell(renderer, sheet, static_cast<int>(portrait - kPortraitTypes.begin()),
                    kPortraitRow, x, y, size, with_alpha(kWhite, alpha));
  } else if (npc_type >= 1 && npc_type <= kLastType) {
    draw_sheet_cell(renderer, sheet, npc_type % kSheetColumns, npc_type / kSheetColumns, x, y, size,
                    with_alpha(kWhite, alpha));
  }

  // The edge depends on the kind: a rim cell for ordinary monsters, a drawn square for a boss bust
  // and a tinted ring cell for a boss face.
  if (!boss) {
    draw_sheet_cell(renderer, sheet, kRimCell, kMarkerRow, x, y, size, with_alpha(kWhite, alpha));
  } else if (bust) {
    int cell_width = 0;
    int cell_height = 0;
    // The square is drawn without the sheet, so the sheet is checked by hand here; otherwise a
    // missing sheet would leave an empty red frame.
    if (!sheet_cell_size(renderer, sheet, cell_width, cell_height)) return;
    const float side = size / kCellOverhang;
    Colour edge = with_alpha(kBossRing, alpha);
    renderer->draw_rect(nearest(x - side / 2.0f), nearest(y - side / 2.0f), nearest(side),
                        nearest(side), &edge, 1);
  } else {
    draw_sheet_cell(renderer, sheet, kRingCell, kMarkerRow, x, y, size,
                    with_alpha(kBossRing, alpha));
  }
}

void draw_invasion_face(IRenderer* renderer, int npc_type, bool boss, float x, float y,
                        float size) {
  draw_monster_face(renderer, false, npc_type, boss, x, y, size, 1.0f);
}

// The active badge is the untinted rim cell, the inactive one the disc in the darkened accent
// colour.
void draw_invasion_badge(IRenderer* renderer, float x, float y, float size, bool active) {
  if (active) {
    draw_sheet_cell(renderer, kFacesSheet, kRimCell, kMarkerRow, x, y, size, kWhite);
  } else {
    draw_sheet_cell(renderer, kFacesSheet, kDiscCell, kMarkerRow, x, y, size,
                    darkened(accent_light()));
  }
}

// Null renderers, fully transparent colours and sizes of 0 are left to draw_sheet_cell, which
// draws nothing for them.
void draw_invasion_badge_tinted(IRenderer* renderer, float x, float y, float size,
                                RgbaColor colour) {
  draw_sheet_cell(renderer, kFacesSheet, kDiscCell, kMarkerRow, x, y, size, colour);
}
