/*
 * Draws the level-up animation frame by frame into one sheet, filled left to right and then down,
 * and writes a JSON description beside it. Both take their sizes from the same header constants,
 * so a changed grid reaches the picture and its description together.
 */
#include "tools/dev_world/art_levelup.h"

#include <cmath>
#include <string>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// Frame f: a ring on the ground widening, and a solid column over it that
// rises with the frames and thins toward the end.
void draw_frame(Canvas& sheet, int f) {
  const int left = (f % kLevelUpColumns) * kLevelUpFrameWidth;
  const int top = (f / kLevelUpColumns) * kLevelUpFrameHeight;
  const float t = static_cast<float>(f) / static_cast<float>(kLevelUpFrames - 1);
  const float cx = static_cast<float>(left + kLevelUpPivotX);
  const float cy = static_cast<float>(top + kLevelUpPivotY);
  sheet.fill_ellipse(cx, cy, 16.0f + 24.0f * t, 6.0f + 8.0f * t, kLevelUpColour);
  const int half = static_cast<int>(std::lround(18.0f - 8.0f * t));
  // Half a sine wave: 40 pixels at the first frame, 100 near the middle, 40 again at the last. The
  // peak stays below the pivot's 112, so the column never reaches into the cell above.
  const int rise = static_cast<int>(std::lround(40.0f + 60.0f * std::sin(t * 3.14159f)));
  sheet.fill_rect(static_cast<int>(cx) - half, static_cast<int>(cy) - rise, 2 * half, rise, kLevelUpColour);
}

}  // namespace

void write_levelup_art(const std::filesystem::path& folder) {
  // Rounds up so a part-filled last row still gets space: 24 frames in 6 columns give (24 + 5) / 6
  // = 4 rows.
  const int rows = (kLevelUpFrames + kLevelUpColumns - 1) / kLevelUpColumns;
  Canvas sheet(kLevelUpColumns * kLevelUpFrameWidth, rows * kLevelUpFrameHeight);
  for (int f = 0; f < kLevelUpFrames; ++f) draw_frame(sheet, f);
  write_png(sheet, folder / "sprites/effects/levelup_vover2.png");
  const std::string json = "{\"w\": " + std::to_string(kLevelUpFrameWidth) +
                           ", \"h\": " + std::to_string(kLevelUpFrameHeight) +
                           ", \"cols\": " + std::to_string(kLevelUpColumns) +
                           ", \"count\": " + std::to_string(kLevelUpFrames) +
                           ", \"ms\": " + std::to_string(kLevelUpFrameMs) +
                           ", \"pivot_x\": " + std::to_string(kLevelUpPivotX) +
                           ", \"pivot_y\": " + std::to_string(kLevelUpPivotY) + "}\n";
  qm::test::write_text(folder / "sprites/effects/levelup_vover2.json", json);
}

}  // namespace qm::dev_world
