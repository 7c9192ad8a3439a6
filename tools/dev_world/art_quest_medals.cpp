/*
 * Draws two medal sheets cell by cell, one of progress rings and one of faces and emblems, and
 * saves each as a PNG. cell_of turns a cell number into pixels, counting left to right and then
 * down, so a medal's number is its address on the sheet. ring_arc draws the bands on both sheets
 * by testing each pixel of a cell, while discs, figures and strokes come from the canvas's own
 * shapes.
 */
#include "tools/dev_world/art_quest_medals.h"

#include <cmath>
#include <numbers>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr int kRingEmpty = 0;
constexpr int kRingFlash = 1;
constexpr int kRingComplete = 2;
// Percent p lands in cell p + 2: 1 in cell 3, 100 in cell 102, right before the row panel in 103.
constexpr int kFirstPercentRing = 3;
// Numbers restart here because the faces are a sheet of their own.
constexpr int kFaceGround = 0;
constexpr int kFaceFrame = 1;
constexpr int kFaceFlash = 2;
constexpr int kEnemyEmblem = 3;
constexpr int kCheckMark = 4;
// As on the busts sheet, so a face and its bust share a hue.
constexpr float kHueStep = 47.0f;

constexpr Rgb8 kRingGrey{70, 66, 60};
constexpr Rgb8 kRingGold{226, 186, 92};
constexpr Rgb8 kRingGreen{120, 220, 140};
constexpr Rgb8 kLight{240, 236, 220};
constexpr Rgb8 kDark{26, 24, 30};
constexpr Rgb8 kEnemyRed{200, 56, 48};

struct Cell {
  float left;
  float top;
  float cx;
  float cy;
};

// Cell 103 is column 7 of row 6: left 308, top 264, centre (330, 286).
Cell cell_of(int n) {
  const float left = static_cast<float>((n % kQuestMedalColumns) * kQuestMedalCell);
  const float top = static_cast<float>((n / kQuestMedalColumns) * kQuestMedalCell);
  return {left, top, left + kQuestMedalCell / 2.0f, top + kQuestMedalCell / 2.0f};
}

// The band between the two radii from twelve o'clock clockwise over `share`
// of the turn.
void ring_arc(Canvas& sheet, int n, float share, float inner, float outer, Rgb8 colour) {
  const Cell c = cell_of(n);
  for (int y = 0; y < kQuestMedalCell; ++y) {
    for (int x = 0; x < kQuestMedalCell; ++x) {
      // Half a pixel is added to measure from the pixel's centre, so offsets run evenly from -21.5
      // to 21.5.
      const float dx = c.left + x + 0.5f - c.cx;
      const float dy = c.top + y + 0.5f - c.cy;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r < inner || r > outer) continue;
      // Passing dx first and -dy second puts zero at the top and makes the angle grow clockwise:
      // straight right is 0.25, straight left comes out as -0.25 and is lifted to 0.75.
      float turn = std::atan2(dx, -dy) / (2.0f * std::numbers::pi_v<float>);
      if (turn < 0.0f) turn += 1.0f;
      if (turn <= share) sheet.set(static_cast<int>(c.left) + x, static_cast<int>(c.top) + y, colour);
    }
  }
}

void draw_rings(Canvas& sheet) {
  constexpr float kInner = 17.0f;
  constexpr float kOuter = 21.0f;
  ring_arc(sheet, kRingEmpty, 1.0f, kInner, kOuter, kRingGrey);
  // Wider than the other rings on both edges, so it covers them when laid on top; 22 is half a
  // cell.
  ring_arc(sheet, kRingFlash, 1.0f, kInner - 2.0f, kOuter + 1.0f, kLight);
  ring_arc(sheet, kRingComplete, 1.0f, kInner, kOuter, kRingGreen);
  for (int percent = 1; percent <= 100; ++percent) {
    ring_arc(sheet, kFirstPercentRing + percent - 1, static_cast<float>(percent) / 100.0f, kInner, kOuter, kRingGold);
  }
  // White, so the tracker's tint alone gives the panel its colour.
  const Cell panel = cell_of(kQuestRowPanelCell);
  sheet.fill_rect(static_cast<int>(panel.left) + 1, static_cast<int>(panel.top) + 1, kQuestMedalCell - 2,
                  kQuestMedalCell - 2, kLight);
}

void draw_face(Canvas& sheet, int type) {
  const Cell c = cell_of(type);
  // The type is both the cell number and the hue's factor: type 10 gives 470, passed on without
  // wrapping.
  const float hue = static_cast<float>(type) * kHueStep;
  sheet.fill_ellipse(c.cx, c.cy, 15.0f, 15.0f, hsv_colour(hue, 0.45f, 0.35f));
  const Rgb8 figure = hsv_colour(hue, 0.55f, 0.85f);
  sheet.fill_ellipse(c.cx, c.cy - 3.0f, 5.5f, 6.0f, figure);
  sheet.fill_ellipse(c.cx, c.cy + 10.0f, 10.0f, 6.0f, figure);
}

void draw_faces(Canvas& sheet) {
  const Cell ground = cell_of(kFaceGround);
  sheet.fill_ellipse(ground.cx, ground.cy, 15.0f, 15.0f, kDark);
  // Straddles the ground disc's edge at radius 15.
  ring_arc(sheet, kFaceFrame, 1.0f, 14.0f, 16.0f, kRingGold);
  const Cell flash = cell_of(kFaceFlash);
  sheet.fill_ellipse(flash.cx, flash.cy, 15.0f, 15.0f, kLight, 160);
  // Crossed blades on a red disc.
  const Cell enemy = cell_of(kEnemyEmblem);
  sheet.fill_ellipse(enemy.cx, enemy.cy, 15.0f, 15.0f, kEnemyRed);
  for (int w = -1; w <= 1; ++w) {
    sheet.line(static_cast<int>(enemy.cx) - 8 + w, static_cast<int>(enemy.cy) - 8, static_cast<int>(enemy.cx) + 8 + w,
               static_cast<int>(enemy.cy) + 8, kLight);
    sheet.line(static_cast<int>(enemy.cx) + 8 + w, static_cast<int>(enemy.cy) - 8, static_cast<int>(enemy.cx) - 8 + w,
               static_cast<int>(enemy.cy) + 8, kLight);
  }
  const Cell check = cell_of(kCheckMark);
  for (int w = 0; w < 3; ++w) {
    const int x = static_cast<int>(check.cx);
    const int y = static_cast<int>(check.cy) + w;
    sheet.line(x - 9, y, x - 3, y + 6, kRingGreen);
    sheet.line(x - 3, y + 6, x + 9, y - 8, kRingGreen);
  }
  // Runs to the sheet's last cell, types 10 to 127; cells 5 to 9 stay undrawn.
  for (int type = kFirstQuestFace; type < kQuestMedalColumns * kQuestFaceRows; ++type) draw_face(sheet, type);
}

}  // namespace

void write_quest_medals(const std::filesystem::path& folder) {
  Canvas rings(kQuestMedalColumns * kQuestMedalCell, kQuestRingRows * kQuestMedalCell);
  draw_rings(rings);
  write_png(rings, folder / kQuestMedalRingsPicture);
  Canvas faces(kQuestMedalColumns * kQuestMedalCell, kQuestFaceRows * kQuestMedalCell);
  draw_faces(faces);
  write_png(faces, folder / kQuestMedalFacesPicture);
}

}  // namespace qm::dev_world
