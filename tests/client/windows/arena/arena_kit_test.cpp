// The arena drawing kit's arithmetic and its ring sheet: colour mixing, the
// preview crop, and the ring frames as the renderer is asked for them.
#include "client/windows/arena/arena_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "client/render/backend.h"
#include "client/windows/arena/arena_portrait.h"
#include "client/windows/arena/arena_preview.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"

namespace {

// Checks the arena kit's arithmetic without drawing a pixel. Colour mixing and the preview crop
// are plain functions compared with worked numbers. The ring tests put a recording renderer in
// place of the real one, tell it how large the sheet is and read back the draw calls as text.
// Whether the sheet could be found is remembered between calls, so those tests start from fresh
// statics.
TEST(ArenaKitColours, LerpMixesAllFourChannelsRounded) {
  const struct {
    std::uint32_t a, b;
    float t;
    std::uint32_t expected;
  } cases[] = {
      {0xFF000000, 0xFFFFFFFF, 0.5f, 0xFF808080},
      {0x00000000, 0xFF000000, 0.5f, 0x80000000},
      {0xFF1EC2FF, 0xFFFFD85A, 0.0f, 0xFF1EC2FF},
      {0xFF1EC2FF, 0xFFFFD85A, 1.0f, 0xFFFFD85A},
      {0x10203040, 0x20406080, 0.25f, 0x14283C50},
      // Not clamped: t past 1 runs on, each channel kept inside a byte.
      {0x80808080, 0xFFFFFFFF, 2.0f, 0xFFFFFFFF},
      {0x80808080, 0x00000000, -1.0f, 0xFFFFFFFF},
      {0x80808080, 0x00000000, 2.0f, 0x00000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lerp_rgba(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b << " " << c.t;
  }
}

TEST(ArenaPreviewCrop, CentralPartCutToTheRectanglesShape) {
  // A 260 x 130 picture: its central part is 200 x 100 (aspect 2).
  const struct {
    const char* name;
    float w, h;
    float crop_w, crop_h;
  } cases[] = {
      {"wide keeps the central width", 300, 100, 200, 200.0f / 3.0f},
      {"tall keeps the central height", 50, 100, 50, 100},
      {"same shape is the central part", 92, 46, 200, 100},
  };
  for (const auto& c : cases) {
    // The crop starts as the central 200 x 100 and loses whichever side is too long. For 300 x 100
    // the aspect is 3, so width 200 stays and the height drops to 200 / 3; for 50 x 100 height 100
    // stays and the width drops to 50. The first case then starts at x = (260 - 200) / 2 = 30.
    const ArenaPreviewCrop crop = arena_preview_crop(260, 130, 0, c.w, c.h, true, 0);
    EXPECT_NEAR(crop.w, c.crop_w, 1e-3) << c.name;
    EXPECT_NEAR(crop.h, c.crop_h, 1e-3) << c.name;
    EXPECT_NEAR(crop.x, (260 - c.crop_w) / 2, 1e-3) << c.name << ": centred";
    EXPECT_NEAR(crop.y, (130 - c.crop_h) / 2, 1e-3) << c.name;
  }
}

TEST(ArenaPreviewCrop, AnExtremeShapeIsFittedInsideThePicture) {
  // Drift is on at an arbitrary time, so the crop must stay within the picture even while off
  // centre. The small allowance below is for float rounding.
  const ArenaPreviewCrop wide = arena_preview_crop(260, 130, 1, 1000, 2, false, 123456);
  EXPECT_LE(wide.w, 260.0f);
  EXPECT_GE(wide.x, 0.0f);
  EXPECT_LE(wide.x + wide.w, 260.0f + 1e-3f);
  const ArenaPreviewCrop tall = arena_preview_crop(260, 130, 1, 2, 1000, false, 123456);
  EXPECT_NEAR(tall.h, 100.0f, 1e-3) << "the central height";
  EXPECT_GE(tall.y, 0.0f);
  EXPECT_LE(tall.y + tall.h, 130.0f + 1e-3f);
  // Height 100 at this shape leaves a crop only 0.2 wide: it may become thinner than a pixel, but
  // its proportions are not changed to avoid that.
  EXPECT_NEAR(tall.w / tall.h, 2.0f / 1000.0f, 1e-5) << "the shape is kept";
}

TEST(ArenaPreviewCrop, TheStillFlagHoldsTheCropAndOtherwiseItDrifts) {
  // The same call at two times: with the flag set the time must have no effect, and without it
  // both axes must move.
  const ArenaPreviewCrop still_a = arena_preview_crop(320, 240, 2, 92, 56, true, 1000);
  const ArenaPreviewCrop still_b = arena_preview_crop(320, 240, 2, 92, 56, true, 7000);
  EXPECT_EQ(still_a.x, still_b.x);
  EXPECT_EQ(still_a.y, still_b.y);
  const ArenaPreviewCrop drift_a = arena_preview_crop(320, 240, 2, 92, 56, false, 1000);
  const ArenaPreviewCrop drift_b = arena_preview_crop(320, 240, 2, 92, 56, false, 7000);
  EXPECT_NE(drift_a.x, drift_b.x);
  EXPECT_NE(drift_a.y, drift_b.y);
  EXPECT_EQ(drift_a.w, still_a.w) << "drifting moves the crop, never resizes it";
  // The drift's formula at t = 0 for row 2: sin(4) across, cos(2) down.
  const ArenaPreviewCrop at_zero = arena_preview_crop(320, 240, 2, 92, 56, false, 0);
  // Half the free space, cut to 70 percent, bounds the swing, so the crop cannot reach the
  // picture's edge. Here the crop is about 246 wide: the centre moves from 160 to about 140.4, and
  // x comes to about 17.4.
  const float cx = 160.0f + std::sin(4.0f) * (320.0f - at_zero.w) / 2.0f * 0.7f;
  EXPECT_NEAR(at_zero.x, cx - at_zero.w / 2.0f, 1e-3);
}

class ArenaRings : public ::testing::Test {
 protected:
  // Clears the remembered sheet lookup; otherwise the miss in one test would keep the next from
  // drawing.
  qm::test::FreshStatics statics;
  qm::test::RecordingRendererScope scope{std::make_shared<qm::test::CallRecord>()};
  qm::test::RecordingRenderer& renderer() {
    // The cast holds because scope has made a RecordingRenderer the current one.
    return *static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  }
  std::vector<std::string> ring_draws() {
    return renderer().calls().names_starting(std::string("renderer.draw_image ") + kArenaRingSheetPath);
  }
};

TEST_F(ArenaRings, AFourHundredByHundredSheetHasFourFrames) {
  // Only the size is registered: the recording renderer needs no image file.
  renderer().image_sizes[kArenaRingSheetPath] = {400, 100};
  for (int frame : {-1, 0, 1, 2, 3, 4}) draw_portrait_ring(&renderer(), frame, 100, 80, 20, 0xFFFFFFFF);
  // Radius 20 / 0.4 gives a 50-pixel square, and centring it on 100, 80 puts its corner at 75, 55.
  // The source moves 100 pixels a frame, and frames -1 and 4 leave no call at all.
  const std::string prefix = std::string("renderer.draw_image ") + kArenaRingSheetPath + " 75,55 50x50 src ";
  EXPECT_EQ(ring_draws(), (std::vector<std::string>{prefix + "0,0 100x100 a255", prefix + "100,0 100x100 a255",
                                                    prefix + "200,0 100x100 a255", prefix + "300,0 100x100 a255"}))
      << "frames 0..3 only, radius / 0.4 high, centred";
}

TEST_F(ArenaRings, AMissingSheetIsAskedForOncePerRun) {
  draw_portrait_ring(&renderer(), 0, 100, 80, 20, 0xFFFFFFFF);
  // The sheet appears only after the first request has failed. The second draw still does nothing,
  // which shows that the miss is remembered and the lookup is not repeated each frame.
  renderer().image_sizes[kArenaRingSheetPath] = {400, 100};
  draw_portrait_ring(&renderer(), 0, 100, 80, 20, 0xFFFFFFFF);
  EXPECT_TRUE(ring_draws().empty());
}

TEST_F(ArenaRings, ASheetUnderAPixelHighDrawsNothing) {
  // The sheet is found but has no height to cut a frame from, a different path from the missing
  // sheet above.
  renderer().image_sizes[kArenaRingSheetPath] = {400, 0};
  draw_portrait_ring(&renderer(), 0, 100, 80, 20, 0xFFFFFFFF);
  EXPECT_TRUE(ring_draws().empty());
}

}  // namespace
