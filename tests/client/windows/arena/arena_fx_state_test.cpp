// The fight block of the arena's effects resets together; the banner latch
// and the seconds tracking outlive it.
#include "client/windows/arena/arena_fx_state.h"

#include <gtest/gtest.h>

namespace {

// Fills fields inside and outside the fight block with values unlike their defaults, calls
// reset_fight_block() and checks which ones survive.
TEST(ArenaFxState, ResettingTheFightBlockKeepsTheLatchAndTheSeconds) {
  ArenaFxState fx;
  EXPECT_EQ(fx.last_attacker[0], -1);
  EXPECT_EQ(fx.last_attacker[1], -1);
  fx.last_attacker = {2, 3};
  fx.attack_flash_until[1] = 900;
  fx.trailing_health[3] = 55.0f;
  fx.popups[11].active = 1;
  fx.last_frame_time = 77;
  fx.banner_latch.phase = 4;
  fx.banner_latch.start_time = 1000;
  fx.seconds_tracking.last_timer = 12;
  fx.seconds_tracking.changed_at = 3000;
  fx.reset_fight_block();
  // Returns to -1, as constructed, while the other reset fields go to zero; a plain zero fill
  // would name slot 0 as the last attacker.
  EXPECT_EQ(fx.last_attacker[0], -1);
  EXPECT_EQ(fx.last_attacker[1], -1);
  EXPECT_EQ(fx.attack_flash_until[1], 0u);
  EXPECT_EQ(fx.trailing_health[3], 0.0f);
  EXPECT_EQ(fx.popups[11].active, 0);
  EXPECT_EQ(fx.last_frame_time, 0u);
  // The latch and the seconds keep the exact values set above.
  EXPECT_EQ(fx.banner_latch.phase, 4);
  EXPECT_EQ(fx.banner_latch.start_time, 1000u);
  EXPECT_EQ(fx.seconds_tracking.last_timer, 12);
  EXPECT_EQ(fx.seconds_tracking.changed_at, 3000u);
}

}  // namespace
