// The game's glow motes: drawn by the game screen with sprite 0 of the effect
// sheets, drifting on the clock the light effects share.
#include "client/core/engine_glue/glow_motes.h"

#include <gtest/gtest.h>

#include <chrono>

#include "client/assets/glow_motes.h"
#include "client/effects/world_fx/effect_clock.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using namespace qm::shared::sprite;
using qm::test::RecordingSprite;
namespace effects = qm::shared::effects;

class GameGlowMotes : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_motes();
    effects::set_effect_clock_source([this] { return base_ + std::chrono::milliseconds(now_ms_); });
  }
  void TearDown() override {
    clear_motes();
    effects::set_effect_clock_source({});
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::chrono::steady_clock::time_point base_ = std::chrono::steady_clock::now();
  int now_ms_ = 0;
};

TEST_F(GameGlowMotes, WithoutAGameNothingIsDrawnAndTheQueueEmpties) {
  queue_mote(100, 200, 3, 4);
  draw_motes(nullptr);
  EXPECT_TRUE(mote_queue().empty());
}

TEST_F(GameGlowMotes, GameScreenDrawsWithEffectSheetZero) {
  Screen_OnGame screen(&game);
  queue_mote(100, 200, 3, 4);
  screen.on_render();
  EXPECT_TRUE(mote_queue().empty()) << "no sheet 0: nothing drawn, queue emptied";

  auto* sheet = new RecordingSprite;  // the table owns it
  auto* other = new RecordingSprite;
  game.effect_sprites.set(1, other);
  game.effect_sprites.set(0, sheet);
  queue_mote(100, 200, 3, 4);
  screen.on_render();
  EXPECT_EQ(sheet->draws().size(), 26u);
  EXPECT_TRUE(other->draws().empty());
  EXPECT_TRUE(mote_queue().empty());
}

// The shared clock starts at its first reading: a frame with no motes must
// not start it, or the first swarm would appear mid-drift.
TEST_F(GameGlowMotes, SwarmsDriftOnTheEffectClockFromTheFirstFrameWithMotes) {
  auto* sheet = new RecordingSprite;
  game.effect_sprites.set(0, sheet);
  now_ms_ = 1000;
  draw_motes(&game);
  now_ms_ = 3000;
  queue_mote(300, 400, 12, 34);
  draw_motes(&game);
  now_ms_ = 5500;
  queue_mote(300, 400, 12, 34);
  draw_motes(&game);

  ASSERT_EQ(sheet->draws().size(), 52u);
  const auto first = mote_layout({300, 400, 12, 34}, 0.0f);
  const auto later = mote_layout({300, 400, 12, 34}, 2.5f * 1.7f);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(sheet->draws()[2 * i].x, first[i].x - 6) << i;
    EXPECT_EQ(sheet->draws()[2 * i].y, first[i].y - 5) << i;
    EXPECT_EQ(sheet->draws()[26 + 2 * i].x, later[i].x - 6) << i;
    EXPECT_EQ(sheet->draws()[26 + 2 * i].y, later[i].y - 5) << i;
  }
}

}  // namespace
