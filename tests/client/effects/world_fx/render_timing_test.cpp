// Timed drawing scopes and the sub-frame phase drawers borrow.
#include <gtest/gtest.h>

#include <stdexcept>

#include "client/assets/hd_rects.h"
#include "client/core/frame_sections.h"

namespace {

namespace sprite = qm::shared::sprite;

constexpr int kStowSection = 5;

// Calls charged to the weapon-stow section since the last reading.
double stow_calls() {
  // Averaging over one frame makes calls_per_frame equal the plain number of calls, so the tests
  // can compare with whole numbers. Each reading also starts a new count.
  average_frame_sections(1);
  return frame_section_average(kStowSection).calls_per_frame;
}

// The profiling switch and the section totals are global. Both hooks turn profiling on and throw
// away one reading, so no test sees calls left by another.
class RenderTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    set_frame_profiling(true);
    stow_calls();
  }
  void TearDown() override {
    set_frame_profiling(true);
    stow_calls();
  }
};

TEST_F(RenderTiming, ScopesCountOnlyWhenBegunWithProfilingOn) {
  EXPECT_STREQ(frame_section_name(kStowSection), "armas espalda");
  { const FrameSectionScope scope(kStowSection); }
  EXPECT_EQ(stow_calls(), 1.0);

  set_frame_profiling(false);
  {
    const FrameSectionScope scope(kStowSection);
    // Whether a scope or timer counts is settled when it begins. Turning profiling on before they
    // end must not add a call that has no valid start time.
    const FrameSectionTimer timer = frame_section_timer_begin(kStowSection);
    set_frame_profiling(true);  // switched on before either ends
    EffectStats::add_sample(timer);
  }
  EXPECT_EQ(stow_calls(), 0.0);

  const FrameSectionTimer timer = frame_section_timer_begin(kStowSection);
  EXPECT_TRUE(timer.active);
  EffectStats::add_sample(timer);
  EXPECT_EQ(stow_calls(), 1.0);
}

TEST_F(RenderTiming, AnExceptionCountsOnceAndRestoresThePhase) {
  sprite::hd_subframe_phase = 0.25f;
  // Unwinding destroys phase before scope, the reverse of their declaration. The test needs both
  // destructors to run, one putting back 0.25 and the other charging its single call.
  try {
    const FrameSectionScope scope(kStowSection);
    const sprite::HdPhaseScope phase(0.75f);
    EXPECT_EQ(sprite::hd_subframe_phase, 0.75f);
    throw std::runtime_error("draw failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(stow_calls(), 1.0);
  EXPECT_EQ(sprite::hd_subframe_phase, 0.25f);
  sprite::hd_subframe_phase = 0.0f;
}

TEST_F(RenderTiming, SetDrawWordStoresAndReturnsThePhase) {
  const float half = 0.5f;
  EXPECT_EQ(sprite::set_draw_word(&half), 0.5f);
  EXPECT_EQ(sprite::hd_subframe_phase, 0.5f);
  // A null pointer stores nothing and returns the phase already set.
  EXPECT_EQ(sprite::set_draw_word(nullptr), 0.5f);
  // The phase picks among a sheet's extra frames: 8 HD frames for 4 ordinary.
  EXPECT_EQ(sprite::select_hd_rect_index(8, 4, 1), 3);
  const float zero = 0.0f;
  sprite::set_draw_word(&zero);
  // Eight HD frames for four ordinary ones make two per frame, so ordinary frame 1 starts at index
  // 2. Phase 0.5 moves one further to 3, and phase 0 stays at 2.
  EXPECT_EQ(sprite::select_hd_rect_index(8, 4, 1), 2);
}

}  // namespace
