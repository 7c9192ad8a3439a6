// The stereo pan the sound service gets for a world pixel, relative to the view.
#include <gtest/gtest.h>

#include "client/effects/engine/effect_manager.h"
#include "tests/client/game_fixture.h"

namespace {

TEST(EffectPan, PanFollowsTheViewAndIsNotClamped) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  EffectManager effects(&game);
  game.camera.x = 1000;
  const struct {
    int x;
    int pan;
  } cases[] = {
      {1400, 0}, {1000, -100}, {1800, 100}, {2000, 150}, {800, -150}, {1399, 0}, {1001, -99}, {1799, 99},
  };
  for (const auto& c : cases) EXPECT_EQ(effects.pan_percent(c.x), c.pan) << c.x;
  EffectManager without_game(nullptr);
  EXPECT_EQ(without_game.pan_percent(400), 0);
  EXPECT_EQ(without_game.pan_percent(0), -100);
}

}  // namespace
