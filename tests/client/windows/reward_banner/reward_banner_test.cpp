// The Majestic reward banner: gains summed while it shows, its slide, hold
// and fade on a scripted clock, its two lines fitted to the band, and the
// backdrop's pieces, with a recording renderer and text.
#include "client/windows/reward_banner/reward_banner.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/render/screen_layout.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::test::CallRecord;
using qm::test::RecordingRenderer;

// Tests the banner on a clock that reads the fixture's `now`, so time passes only when a test
// moves it. Gains go into one shared banner state, and drawing a frame turns that state and the
// time into a pose, images and texts, and ends the banner when its time is over. Renderer calls
// and texts are recorded separately and cleared before each frame. The pose and the backdrop are
// also tested on their own, with plain numbers.
class RewardBanner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock source captures this fixture, so `TearDown` has to remove it before the object
    // goes away.
    qm::shared::set_time_ms_source([this] { return now; });
    reset_reward_banner();
  }
  void TearDown() override {
    reset_reward_banner();
    qm::shared::set_time_ms_source({});
  }
  // Draws one frame at `at` and answers whether anything was drawn.
  bool frame_at(std::int64_t at, int top = 62) {
    // The clock stays at `at` after the call, so a later `now +=` counts from the frame drawn
    // last.
    now = at;
    record->clear();
    text.clear();
    draw_reward_banner(&renderer, top);
    return !record->calls().empty();
  }
  std::vector<std::string> images() const { return record->names_starting("renderer.draw_image"); }

  std::int64_t now = 10000;
  // Must be declared before `renderer`: members are initialised in order, and the renderer is
  // built with this record.
  std::shared_ptr<CallRecord> record = std::make_shared<CallRecord>();
  RecordingRenderer renderer{record};
  qm::test::RecordingText text;
};

TEST_F(RewardBanner, GainsWithinASecondShowTheirSumAndHoldPastTheSecond) {
  accumulate_reward_banner(5);
  now += 600;
  accumulate_reward_banner(7);
  EXPECT_EQ(reward_banner_state().total, 12);
  const std::int64_t second = now;
  ASSERT_TRUE(frame_at(second + 100));
  ASSERT_NE(text.last("+12 Majestic Points"), nullptr);
  // The second gain moves the start to 350 ms before itself, and a banner lasts 4750 ms from its
  // start, so it ends 4750 - 350 = 4400 ms after that gain.
  EXPECT_TRUE(frame_at(second + 4399)) << "still showing 4400 ms after the second gain";
  // The end itself no longer shows, and drawing this frame is what clears `active`.
  EXPECT_FALSE(frame_at(second + 4400));
  EXPECT_FALSE(reward_banner_state().active) << "it switched itself off";

  now += 10000;
  accumulate_reward_banner(3);
  EXPECT_EQ(reward_banner_state().total, 3) << "a gain after the banner ended starts a new one";
}

TEST_F(RewardBanner, AGainWhileSlidingInKeepsTheStartAndOthersJumpBackToTheSlidesEnd) {
  accumulate_reward_banner(4);
  const std::int64_t start = reward_banner_state().start_ms;
  // 200 ms is still within the 350 ms slide, so the gain only adds to the total and the movement
  // goes on undisturbed.
  now += 200;
  accumulate_reward_banner(1);
  EXPECT_EQ(reward_banner_state().start_ms, start);
  now += 2000;
  accumulate_reward_banner(1);
  // Put where the slide has just ended: the banner is fully visible at once, does not slide in
  // again and gets its whole hold time anew.
  EXPECT_EQ(reward_banner_state().start_ms, now - 350);
  EXPECT_EQ(reward_banner_state().total, 6);
}

TEST_F(RewardBanner, NothingAndLossesDoNotShowIt) {
  accumulate_reward_banner(0);
  accumulate_reward_banner(-40);
  accumulate_reward_banner(std::numeric_limits<std::int32_t>::min());
  EXPECT_FALSE(reward_banner_state().active);
  EXPECT_FALSE(frame_at(now));
}

TEST_F(RewardBanner, HugeGainsSaturateInsteadOfWrapping) {
  accumulate_reward_banner(std::numeric_limits<std::int32_t>::max() - 1);
  // The true sum would not fit in 32 bits; the total has to stay at the largest value, which the
  // drawn text then shows.
  accumulate_reward_banner(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(reward_banner_state().total, std::numeric_limits<std::int32_t>::max());
  ASSERT_TRUE(frame_at(now + 500));
  EXPECT_NE(text.last("+2147483647 Majestic Points"), nullptr);

  struct Case {
    std::int32_t previous, total, rise;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // A fall or no change gives 0. From the minimum to 0 the rise is 2147483648, one more than the
  // type holds, so it is capped at the maximum, as is the rise from -1 to the maximum.
  for (const Case& c : {Case{0, 5, 5}, Case{5, 12, 7}, Case{12, 12, 0}, Case{12, 4, 0}, Case{kMin, kMax, kMax},
                        Case{-1, kMax, kMax}, Case{kMax, kMin, 0}, Case{kMin, 0, kMax}}) {
    EXPECT_EQ(majestic_increase(c.previous, c.total), c.rise) << c.previous << " -> " << c.total;
  }
}

TEST_F(RewardBanner, SlidesInHoldsAndFadesOnItsTimeline) {
  struct Case {
    std::int64_t t;
    bool shown;
    float opacity, lift;
  };
  // The slide slows towards its end: halfway, at 175 ms, a cube of 0.5 is left, so the opacity is
  // 1 - 0.125 = 0.875 and the lift 8 * 0.125 = 1. The fade runs evenly over the 900 ms from 3850
  // to 4750; at 4300 there are 450 left, which is 0.5.
  for (const Case& c : {Case{0, true, 0.0f, 8.0f}, Case{175, true, 0.875f, 1.0f}, Case{350, true, 1.0f, 0.0f},
                        Case{3849, true, 1.0f, 0.0f}, Case{4300, true, 0.5f, 0.0f}, Case{4749, true, 1.0f / 900.0f, 0.0f},
                        Case{4750, false, 0.0f, 0.0f}}) {
    const RewardBannerPose pose = reward_banner_pose(c.t);
    EXPECT_EQ(pose.shown, c.shown) << c.t;
    EXPECT_NEAR(pose.opacity, c.opacity, 1e-4f) << c.t;
    EXPECT_NEAR(pose.lift, c.lift, 1e-4f) << c.t;
  }
}

TEST_F(RewardBanner, TopCentreLinesInTheirBoxesFadingWithTheBanner) {
  // With this width the 180 pixel band starts at (800 - 180) / 2 = 310, the x expected below.
  qm::shared::render::get_screen_layout().logical_width = 800;
  accumulate_reward_banner(12);
  const std::int64_t start = now;
  // Halfway through the fade, so an alpha of 255 * 0.5 is rounded up to 128. The lift is 0 by
  // then, which puts the heading 5 pixels below the given top of 81.
  ASSERT_TRUE(frame_at(start + 4300, 81));
  const qm::test::RecordedText* heading = text.last("YOU RECEIVED A");
  const qm::test::RecordedText* amount = text.last("+12 Majestic Points");
  ASSERT_NE(heading, nullptr);
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(heading->font, -3);
  EXPECT_EQ(amount->font, -5);
  EXPECT_EQ(heading->x, 310);
  EXPECT_EQ(heading->y, 86);
  EXPECT_EQ(heading->w, 180);
  EXPECT_EQ(heading->h, 19);
  EXPECT_EQ(heading->flags, 5);
  EXPECT_EQ(amount->y, 104);
  EXPECT_EQ(amount->h, 11);
  EXPECT_EQ(heading->colour.r, 200);
  EXPECT_EQ(heading->colour.g, 182);
  EXPECT_EQ(heading->colour.b, 157);
  EXPECT_EQ(heading->colour.a, 128) << "half faded";
  EXPECT_EQ(amount->colour.a, 128);

  ASSERT_TRUE(frame_at(start, 81));
  ASSERT_NE(text.last("YOU RECEIVED A"), nullptr);
  EXPECT_EQ(text.last("YOU RECEIVED A")->colour.a, 0) << "fully transparent as it starts";
  // The clock goes back into the slide, where the lift is still 1; it is taken off the y of 86, so
  // the banner comes down into place.
  ASSERT_TRUE(frame_at(start + 175, 81));
  ASSERT_NE(text.last("YOU RECEIVED A"), nullptr);
  EXPECT_EQ(text.last("YOU RECEIVED A")->y, 85) << "one pixel of the slide left";
}

TEST_F(RewardBanner, LinesShrinkToFitTheBandAndFallBackToTheDefaultFont) {
  accumulate_reward_banner(12);
  // A byte is as wide as the size: the heading's 14 bytes need 182 pixels at
  // 13, 168 at 12 and 154 at 11.
  text.truetype_width = [](const std::string& s, int size, bool) { return static_cast<int>(s.size()) * size; };
  ASSERT_TRUE(frame_at(now + 1000));
  EXPECT_EQ(text.last("YOU RECEIVED A")->size, 11);
  EXPECT_EQ(text.last("+12 Majestic Points")->size, 9) << "19 bytes never fit: the smallest size";
  // Here the width ignores the size and both lines fit at once, which reveals the sizes the search
  // starts from.
  text.truetype_width = [](const std::string& s, int, bool) { return static_cast<int>(s.size()) * 2; };
  ASSERT_TRUE(frame_at(now + 10));
  EXPECT_EQ(text.last("YOU RECEIVED A")->size, 13);
  EXPECT_EQ(text.last("+12 Majestic Points")->size, 11);

  // Without the numbered fonts both lines must still be drawn, with font 0.
  text.numbered_loaded = false;
  ASSERT_TRUE(frame_at(now + 10));
  EXPECT_EQ(text.last("YOU RECEIVED A")->font, 0);
  EXPECT_EQ(text.last("+12 Majestic Points")->font, 0);
}

TEST_F(RewardBanner, BackdropLaysItsPiecesAroundTheCentre) {
  // The band runs from 100 to 280, so everything centres on x 190. The gradient covers the right
  // half in two pieces, split like their source widths: 90 * 134 / 243 = 49.63, and the rest. The
  // left half repeats them flipped. The rules keep their end pieces 2.5 wide and stretch only the
  // middle one.
  draw_banner_backdrop(&renderer, 100.0f, 50.0f, 180.0f, 40.0f, 1.0f, 1.0f, 0.5f);
  const std::vector<std::string> expected = {
      "renderer.draw_image sprites/effects/hrui_banner_glow.png 139.6,26 100.8x88 src 0,0 226x226 a128",
      "renderer.draw_image sprites/effects/hrui_banner_grad.png 190,50 49.6296x40 src 0,0 134x32 a255",
      "renderer.draw_image sprites/effects/hrui_banner_grad.png 239.63,50 40.3704x40 src 134,0 109x32 a255",
      "renderer.draw_image sprites/effects/hrui_banner_grad.png 140.37,50 49.6296x40 src 0,0 134x32 flip a255",
      "renderer.draw_image sprites/effects/hrui_banner_grad.png 100,50 40.3704x40 src 134,0 109x32 flip a255",
      "renderer.draw_image sprites/effects/hrui_banner_line_top.png 100,49 2.5x3 src 0,0 10x12 a255",
      "renderer.draw_image sprites/effects/hrui_banner_line_top.png 102.5,49 175x3 src 10,0 44x12 a255",
      "renderer.draw_image sprites/effects/hrui_banner_line_top.png 277.5,49 2.5x3 src 54,0 10x12 a255",
      "renderer.draw_image sprites/effects/hrui_banner_line_bottom.png 100,88 2.5x3 src 0,0 10x12 a255",
      "renderer.draw_image sprites/effects/hrui_banner_line_bottom.png 102.5,88 175x3 src 10,0 12x12 a255",
      "renderer.draw_image sprites/effects/hrui_banner_line_bottom.png 277.5,88 2.5x3 src 22,0 10x12 a255",
      "renderer.draw_image sprites/effects/hrui_banner_arrow.png 187.069,88.5 5.86207x4.13793 src 0,0 34x24 a255",
  };
  EXPECT_EQ(images(), expected);

  record->clear();
  // The factors combine differently for each piece: the glow gets 0.5 * 2 = 1, the gradient 0.5 *
  // 0.5 = 0.25, which is 64, and the rules and the arrow the plain 0.5.
  draw_banner_backdrop(&renderer, 0.0f, 0.0f, 180.0f, 40.0f, 0.5f, 0.5f, 2.0f);
  const std::vector<std::string> faded = images();
  // The sizes must match before single entries are read by index.
  ASSERT_EQ(faded.size(), expected.size());
  EXPECT_TRUE(faded[0].ends_with(" a255")) << "a glow factor above 1 brightens it up to full";
  EXPECT_TRUE(faded[1].ends_with(" a64")) << faded[1];
  EXPECT_TRUE(faded[5].ends_with(" a128")) << "the rules take the plain opacity";
  EXPECT_TRUE(faded.back().ends_with(" a128"));
}

}  // namespace
