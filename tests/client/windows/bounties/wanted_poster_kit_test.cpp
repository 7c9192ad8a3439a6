// The poster canvases' sizes at the target's pixel scale, and the one
// warning when no canvas can be made.
#include <gtest/gtest.h>

#include "client/base/static_reset.h"
#include "client/windows/bounties/wanted_list_texts.h"
#include "client/windows/bounties/wanted_poster_kit.h"
#include "tests/support/net_log_capture.h"

namespace {

// The canvas size is the product of side and scale, rounded up and never below 1. At 1.5 the sides
// 169 and 299 give 253.5 and 448.5, so 254 x 449. A height of 0 or a scale of 0 still gives 1
// pixel.
TEST(WantedPosterCanvas, PixelSizeFollowsTheTargetScaleRoundedUp) {
  const struct {
    float w, h, scale;
    unsigned pw, ph;
  } cases[] = {
      {169, 299, 2.0f, 338, 598}, {169, 299, 1.5f, 254, 449}, {169, 299, 1.0f, 169, 299},
      {130, 70.4f, 1.0f, 130, 71}, {0.2f, 0, 1.0f, 1, 1},     {10, 10, 0.0f, 1, 1},
  };
  for (const auto& c : cases) {
    const auto [pw, ph] = wanted_canvas_pixel_size(c.w, c.h, c.scale);
    EXPECT_EQ(pw, c.pw) << c.w << " at " << c.scale;
    EXPECT_EQ(ph, c.ph) << c.h << " at " << c.scale;
  }
}

// The growing scale asks for another pixel size each frame, so neither a new size nor another slot
// may bring a second warning.
TEST(WantedPosterCanvas, AFailedCanvasWarnsOnceAndIsNeverTriedAgain) {
  qm::shared::reset_process_statics();
  qm::test::LogCapture log;
  wanted_kit_test::force_canvas_failure(true);
  for (int frame = 0; frame < 20; ++frame) {
    for (int slot = 0; slot < kWantedCanvasSlots; ++slot) {
      EXPECT_EQ(wanted_poster_canvas(slot, 130, 70, 1.0f + 0.1f * static_cast<float>(frame)), nullptr);
    }
  }
  EXPECT_TRUE(wanted_canvases_failed());
  EXPECT_EQ(log.count(wanted_texts::kNoCanvas), 1u);
  // With the forced failure off, the null below can only come from the remembered failure.
  wanted_kit_test::force_canvas_failure(false);
  EXPECT_EQ(wanted_poster_canvas(0, 130, 70, 1.0f), nullptr) << "no retry in the same run";
  EXPECT_EQ(log.count(wanted_texts::kNoCanvas), 1u);
  qm::shared::reset_process_statics();
}

}  // namespace
