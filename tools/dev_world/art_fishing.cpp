/*
 * Draws four fishing pictures in code and saves them as PNGs beside a JSON file that tells how to
 * cut them into frames. Each drawing function returns a finished canvas, and write_fishing_art
 * saves the canvases and builds the description from the same size, frame and column constants. A
 * frame's cell is found from its index, by column and then by row, so a drawing and its JSON entry
 * must agree on the grid and on the pivot.
 */
#include "tools/dev_world/art_fishing.h"

#include <cmath>
#include <string>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {
namespace {

constexpr Rgb8 kStick{40, 30, 30};
constexpr Rgb8 kFoam{225, 240, 255};
constexpr Rgb8 kWater{150, 200, 240};
constexpr Rgb8 kHandle{110, 70, 35};
constexpr Rgb8 kBlank{200, 170, 110};
constexpr Rgb8 kReel{150, 150, 160};

// The float rides a pixel or two up and down from frame to frame.
Canvas bobber_sheet() {
  Canvas c(kBobberFrameW * kBobberFrames, kBobberFrameH);
  constexpr int kRide[kBobberFrames] = {0, 1, 2, 1};
  for (int f = 0; f < kBobberFrames; ++f) {
    const float cx = static_cast<float>(f * kBobberFrameW + kBobberPivotX);
    // The centre starts two pixels above the pivot and rides down to it: rows 22, 23, 24 and 23
    // for the four frames.
    const float cy = static_cast<float>(kBobberPivotY - 2 + kRide[f]);
    // The stick ends where the ellipse begins: with cy at 22 it covers rows 5 to 13, and the
    // float's top is at 22 - 9 = 13.
    c.fill_rect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 17, 2, 9, kStick);
    c.fill_ellipse(cx, cy, 7.0f, 9.0f, kBobberRed);
    // The lower half white again: red above the waterline, white below.
    for (int y = static_cast<int>(cy); y < kBobberFrameH; ++y) {
      for (int x = f * kBobberFrameW; x < (f + 1) * kBobberFrameW; ++x) {
        // Comparing with the exact red leaves the stick and the empty pixels alone, so the float
        // must be filled in kBobberRed before this pass.
        if (c.at(x, y).rgb == kBobberRed) c.set(x, y, kBobberWhite);
      }
    }
  }
  return c;
}

// One flat ring a frame, wider and fainter each time.
Canvas ring_sheet() {
  // Rounds up so that a partly filled last row still gets its space; 8 frames in 4 columns give 2
  // rows.
  const int rows = (kRingFrames + kRingColumns - 1) / kRingColumns;
  Canvas c(kRingFrameW * kRingColumns, kRingFrameH * rows);
  for (int f = 0; f < kRingFrames; ++f) {
    const float t = static_cast<float>(f + 1) / static_cast<float>(kRingFrames);
    const float cx = static_cast<float>((f % kRingColumns) * kRingFrameW) + kRingFrameW / 2.0f;
    const float cy = static_cast<float>((f / kRingColumns) * kRingFrameH) + kRingFrameH / 2.0f;
    // The radius grows from 9 in the first frame to 30 in the last. With the stroke that is 31.5
    // of the 32 pixels from centre to cell edge, so a larger ring would spill into the next cell.
    const float rx = 6.0f + 24.0f * t;
    const float ry = rx / 2.0f;
    // Fades from 226 in the first frame to 25 in the last, so even the widest ring stays faintly
    // visible.
    const auto alpha = static_cast<std::uint8_t>(std::lround(230.0f * (1.0f - t) + 25.0f));
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) {
        const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
        const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
        const float d = std::sqrt(dx * dx + dy * dy);
        // d is 1 on the ellipse itself, and multiplying by rx turns the distance from it into
        // horizontal pixels. The stroke is therefore 3 pixels wide at the sides and half that at
        // top and bottom, as a flat ring looks.
        if (std::abs(d - 1.0f) * rx <= 1.5f) c.set(x, y, kFoam, alpha);
      }
    }
  }
  return c;
}

// Drops thrown up from the bobber's point and falling back.
Canvas splash_sheet() {
  const int rows = (kSplashFrames + kSplashColumns - 1) / kSplashColumns;
  Canvas c(kSplashFrameW * kSplashColumns, kSplashFrameH * rows);
  constexpr float kDropDx[] = {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f};
  constexpr float kDropUp[] = {20.0f, 30.0f, 36.0f, 30.0f, 20.0f};
  for (int f = 0; f < kSplashFrames; ++f) {
    // Runs from exactly 0 to exactly 1, which needs at least two frames.
    const float t = static_cast<float>(f) / static_cast<float>(kSplashFrames - 1);
    const float bx = static_cast<float>((f % kSplashColumns) * kSplashFrameW) + kSplashFrameW / 2.0f;
    const float by = static_cast<float>((f / kSplashColumns) * kSplashFrameH) + 40.0f;
    for (int d = 0; d < 5; ++d) {
      const float x = bx + kDropDx[d] * (0.4f + t);
      // The factor 4t(1 - t) is a parabola, 0 at both ends and 1 halfway. Frames 2 and 3 come
      // nearest the peak with 0.96, which lifts the middle drop about 35 pixels and still keeps it
      // inside the cell.
      const float y = by - kDropUp[d] * 4.0f * t * (1.0f - t) - 2.0f;
      c.fill_ellipse(x, y, 2.0f, 2.5f, f < kSplashFrames - 1 ? kFoam : kWater);
    }
    c.fill_ellipse(bx, by, 10.0f * (1.0f - t) + 3.0f, 3.0f, kWater, 160);
  }
  return c;
}

// Handle and reel at the grip, a tapering blank to the tip.
Canvas rod_picture() {
  Canvas c(kRodImageW, kRodImageH);
  const float gx = 20.0f;
  const float gy = 158.0f;
  const float tx = 96.0f;
  const float ty = 6.0f;
  constexpr int kSteps = 200;
  // The rod is about 170 pixels long, so 200 steps lie less than a pixel apart and the ellipses
  // merge into an unbroken stroke.
  for (int i = 0; i <= kSteps; ++i) {
    const float u = static_cast<float>(i) / kSteps;
    const float x = gx + (tx - gx) * u;
    const float y = gy + (ty - gy) * u;
    // The first fifth is the handle at a constant radius of 4; the blank then narrows from 2.6 to
    // 1 at the tip.
    const float r = u < 0.2f ? 4.0f : 3.0f - 2.0f * u;
    c.fill_ellipse(x, y, r, r, u < 0.2f ? kHandle : kBlank);
  }
  c.fill_ellipse(gx + 6.0f, gy - 6.0f, 6.0f, 6.0f, kReel);
  return c;
}

// Key and file name go into the JSON unescaped, so they must hold no quotes or backslashes.
std::string sheet_entry(const char* key, const char* file, int w, int h, int cols, int count, int fps, int px,
                        int py) {
  return "  \"" + std::string(key) + "\": {\"file\": \"" + file + "\", \"w\": " + std::to_string(w) +
         ", \"h\": " + std::to_string(h) + ", \"cols\": " + std::to_string(cols) +
         ", \"count\": " + std::to_string(count) + ", \"fps\": " + std::to_string(fps) +
         ", \"pivot_x\": " + std::to_string(px) + ", \"pivot_y\": " + std::to_string(py) + ", \"esc\": 1}";
}

}  // namespace

// The splash's pivot row of 40 repeats the height at which splash_sheet puts the water, so the two
// must change together. The sheet file's name already contains the effects folder and is therefore
// joined to `folder`.
void write_fishing_art(const std::filesystem::path& folder) {
  const std::filesystem::path effects = folder / "sprites/effects";
  write_png(bobber_sheet(), effects / kFishingBobberImage);
  write_png(ring_sheet(), effects / kFishingRingImage);
  write_png(splash_sheet(), effects / kFishingSplashImage);
  write_png(rod_picture(), effects / kFishingRodImage);
  const std::string json =
      "{\n" +
      sheet_entry("boya", kFishingBobberImage, kBobberFrameW, kBobberFrameH, kBobberFrames, kBobberFrames,
                  kBobberFps, kBobberPivotX, kBobberPivotY) +
      ",\n" +
      sheet_entry("onda", kFishingRingImage, kRingFrameW, kRingFrameH, kRingColumns, kRingFrames, kRingFps,
                  kRingFrameW / 2, kRingFrameH / 2) +
      ",\n" +
      sheet_entry("salpica", kFishingSplashImage, kSplashFrameW, kSplashFrameH, kSplashColumns, kSplashFrames,
                  kSplashFps, kSplashFrameW / 2, 40) +
      ",\n" + sheet_entry("cana", kFishingRodImage, kRodImageW, kRodImageH, 1, 1, 30, 0, 0) + "\n}\n";
  qm::test::write_text(folder / kFishingSheetFile, json);
}

}  // namespace qm::dev_world
