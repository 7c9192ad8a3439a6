#include "tools/dev_world/art_guide_portrait.h"

#include <array>
#include <cmath>

#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world {

namespace {

constexpr Rgb8 kHalo{120, 200, 236};
constexpr Rgb8 kWing{176, 232, 228};
constexpr Rgb8 kWingVein{110, 190, 200};
constexpr Rgb8 kGlow{214, 240, 236};
constexpr Rgb8 kCore{240, 236, 200};
constexpr Rgb8 kSkin{236, 206, 176};
constexpr Rgb8 kHair{228, 190, 96};
constexpr Rgb8 kEye{40, 60, 90};
constexpr Rgb8 kSpark{240, 228, 150};

// Per frame: the wings' half-width (a flap), the figure's bob and where the
// sparkles in its trail sit.
struct Pose {
  float wing;
  int bob;
  std::array<std::array<int, 2>, 2> sparks;
};
constexpr std::array<Pose, kGuidePortraitFrames> kPoses{{
    {4.6f, 0, {{{4, 27}, {12, 30}}}},
    {3.4f, 1, {{{11, 26}, {6, 31}}}},
    {1.8f, 1, {{{5, 29}, {13, 27}}}},
    {3.4f, 0, {{{12, 29}, {7, 26}}}},
}};

Canvas portrait_frame(int frame, std::uint32_t seed) {
  const Pose& pose = kPoses[static_cast<std::size_t>(frame)];
  Canvas c(kGuidePortraitWidth, kGuidePortraitHeight);
  const float cx = kGuidePortraitWidth / 2.0f;
  const float head_y = 7.5f + pose.bob;
  // The soft light she floats in, fading outwards.
  for (int ring = 0; ring < 3; ++ring) {
    const float grow = 1.0f - 0.25f * ring;
    c.fill_ellipse(cx, head_y + 6.0f, 7.6f * grow, 11.0f * grow, kHalo, static_cast<std::uint8_t>(40 + 30 * ring));
  }
  // Wings behind the body, their spread changing frame to frame.
  for (const float side : {-1.0f, 1.0f}) {
    const float wx = cx + side * (1.5f + pose.wing * 0.7f);
    c.fill_ellipse(wx, head_y + 5.0f, pose.wing, 4.6f, kWing, 170);
    c.fill_ellipse(wx - side * 0.4f, head_y + 10.0f, pose.wing * 0.7f, 2.8f, kWing, 140);
    c.line(static_cast<int>(cx), static_cast<int>(head_y + 6), static_cast<int>(wx + side * pose.wing * 0.6f),
           static_cast<int>(head_y + 3), kWingVein, 150);
  }
  // The glowing body and the trail of light below it.
  c.fill_polygon({{cx - 2.6f, head_y + 4.0f}, {cx + 2.6f, head_y + 4.0f}, {cx + 1.2f, head_y + 15.0f},
                  {cx - 1.2f, head_y + 15.0f}},
                 kGlow);
  c.fill_polygon({{cx - 1.2f, head_y + 15.0f}, {cx + 1.2f, head_y + 15.0f}, {cx, 32.0f}}, kGlow, 150);
  c.fill_ellipse(cx, head_y + 8.0f, 1.4f, 3.0f, kCore);
  // Head, hair and eyes.
  c.fill_ellipse(cx, head_y, 3.2f, 3.4f, kSkin);
  c.fill_ellipse(cx, head_y - 1.8f, 3.4f, 1.8f, kHair);
  c.set(static_cast<int>(cx) - 1, static_cast<int>(head_y) + 1, kEye);
  c.set(static_cast<int>(cx) + 1, static_cast<int>(head_y) + 1, kEye);
  // The sparkles' hearts wear the archive's own colour, as every placeholder
  // sheet shows it; their glimmer twinkles a little differently per seed.
  const Rgb8 heart = archive_colour(kGuidePortraitArchive, seed);
  for (const auto& [sx, sy] : pose.sparks) {
    const auto level = static_cast<std::uint8_t>(60 + 60 * art_noise(seed, static_cast<std::uint32_t>(frame),
                                                                     static_cast<std::uint32_t>(sx)));
    c.set(sx, sy, heart);
    c.blend(sx - 1, sy, kSpark, level);
    c.blend(sx + 1, sy, kSpark, level);
    c.blend(sx, sy - 1, kSpark, level);
    c.blend(sx, sy + 1, kSpark, level);
  }
  return c;
}

}  // namespace

qm::test::TestSprite guide_portrait_sheet(std::uint32_t seed) {
  return sheets::shelf_packed_sheet(
      kGuidePortraitFrames, kGuidePortraitFrames * kGuidePortraitWidth,
      [](int, int& w, int& h) {
        w = kGuidePortraitWidth;
        h = kGuidePortraitHeight;
      },
      [seed](int frame) { return portrait_frame(frame, seed); });
}

}  // namespace qm::dev_world
