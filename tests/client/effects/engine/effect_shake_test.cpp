// Screen-shake requests: strength by distance and multiplier, the settings
// and the suppression flag that block them.
#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "tests/client/game_fixture.h"

namespace {

// Calls request_screen_shake with chosen levels and multipliers and reads the outcome from
// camera.jitter. A request that passes overwrites jitter; a blocked or too weak one leaves it
// alone, so a value seeded beforehand tells the two apart. Reduced motion and the suppression flag
// live outside the game object, so SetUp turns both off first.
class EffectShake : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigManager::get().display.reducedMotion = false;
    restore_effect_flag(0);
  }
  void TearDown() override { restore_effect_flag(0); }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(EffectShake, StrengthByLevelAndMultiplier) {
  constexpr int kUnchanged = -7;
  const struct {
    // The strengths fit (5 - level) × 2 × multiplier, with a multiplier of 0 counting as 1: level
    // 2 with 2 gives 3 × 2 × 2 = 12. Level 4 alone gives 2, too weak to store. Level 65537 acts as
    // 1, its low 16 bits, and 10 × 2^30 stops at the int maximum.
    int level, multiplier, strength;
  } cases[] = {
      {0, 0, 10},  {1, 0, 8},   {2, 0, 6},          {3, 0, 4},           {4, 0, kUnchanged},
      {4, 2, 4},   {2, 2, 12},  {5, 0, kUnchanged}, {5, 9, kUnchanged},  {40, 2, kUnchanged},
      {0, 1, 10},  {3, -1, kUnchanged},             {-3, 0, 16},         {65536 + 1, 0, 8},
      {-32768, 0, 65546},       {-32768, 2, 131092},  {0, 1 << 30, 2147483647},
  };
  for (const auto& c : cases) {
    game.camera.jitter = kUnchanged;
    request_screen_shake(&game, c.level, c.multiplier);
    EXPECT_EQ(game.camera.jitter, c.strength) << c.level << " x" << c.multiplier;
  }
}

TEST_F(EffectShake, ARequestReplacesTheRunningStrength) {
  request_screen_shake(&game, 1, 0);
  EXPECT_EQ(game.camera.jitter, 8);
  request_screen_shake(&game, 3, 0);
  EXPECT_EQ(game.camera.jitter, 4) << "a weaker request lowers a stronger shake";
  request_screen_shake(&game, 4, 0);
  EXPECT_EQ(game.camera.jitter, 4) << "too weak to count";
}

TEST_F(EffectShake, ReducedMotionAndSuppressionBlockRequests) {
  game.camera.jitter = 3;
  ConfigManager::get().display.reducedMotion = true;
  request_screen_shake(&game, 0, 2);
  EXPECT_EQ(game.camera.jitter, 3);
  ConfigManager::get().display.reducedMotion = false;
  {
    // The braces end the suppression before the last real request, which must get through with 5 ×
    // 2 × 2 = 20.
    EffectSuppressionScope scope(true);
    request_screen_shake(&game, 0, 2);
    EXPECT_EQ(game.camera.jitter, 3);
  }
  ConfigManager::get().display.screenShake = false;
  request_screen_shake(&game, 0, 2);
  EXPECT_EQ(game.camera.jitter, 20) << "the screenShake setting gates only the camera step";
  request_screen_shake(nullptr, 0, 0);
}

}  // namespace
