// Effects 166 and 195: the hit 166 lands on the object at its target tile
// when the game's effect manager creates it, the late orange flash the world
// pass draws from it, the local player's view kick, and the layers that
// follow the animation's progress.
#include "client/effects/world_fx/spell_fx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace spell_fx = qm::client::spell_fx;
using qm::test::RecordingSprite;

constexpr int kX = 100;
constexpr int kY = 100;
constexpr std::uint16_t kSelf = 7;
constexpr std::uint16_t kSlime = 12;
constexpr int kBodySprite = 900;

// Sets up the local player and a second object two tiles east of it on a small map. Hits are timed
// by the clock in now, while effect progress is measured against game.now_ms, and the two are set
// to different values.
class SpellFx : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    game.now_ms = 50000;
    game.map_data = std::make_unique<CMapData>(&game);
    // Puts the object window's corner at (60, 60), so the tiles used near (100, 100) lie well
    // inside it.
    game.map_data->set_pivot(kX - 40, kY - 40);
    game.effects = std::make_unique<EffectManager>(&game);
    game.player = &player;
    player.object_id = kSelf;
    place(kSelf, kX, kY);
    place(kSlime, kX + 2, kY);
    body = new RecordingSprite(4);
    game.sprites.set(kBodySprite, body);
  }
  void TearDown() override {
    // The settings object is shared beyond this fixture, so a reduced-motion case must not leave
    // its choice behind.
    ConfigManager::get().display.reducedMotion = false;
    game.player = nullptr;
    qm::shared::set_time_ms_source(nullptr);
  }

  // Marks the cell as occupied by the given object. A hit finds its victim through the target
  // cell, so this is what makes a cast count.
  void place(std::uint16_t id, int x, int y) {
    MapCell* cell = game.map_data->cell_at(x, y);
    ASSERT_NE(cell, nullptr);
    cell->object_id = id;
    cell->object_type = 1;
  }
  // As a cast notice hands it to the game: from a tile east of the target.
  void cast(int type, int x, int y) { game.effects->add_effect(type, x + 3, y, x, y, 0, 0, 0); }

  // The flash passes the world pass draws over the object's body now.
  std::vector<RecordingSprite::Draw> flashes(std::uint16_t id) {
    body->clear();
    FlashDrawTarget target;
    target.sprite = kBodySprite;
    target.frame = 1;
    game.draw_object_flash_passes(id, target);
    return body->draws();
  }
  // Frames of the game's render operation until `until`, 16 ms apart.
  void run_frames_until(std::int64_t until) {
    while (now < until) {
      // The last step is cut short so that the clock ends exactly on the requested time. The
      // checks at 1299 and 1300 ms depend on this.
      now = std::min(now + 16, until);
      spell_fx::upkeep(game, static_cast<std::int32_t>(now));
    }
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  RecordingSprite* body = nullptr;
  std::int64_t now = 100000;
};

TEST_F(SpellFx, OnlyEffect166AtAnOccupiedTileInTheWindowRegistersAHit) {
  const struct {
    const char* name;
    int type;
    int x;
    int y;
    std::size_t hits;
  } cases[] = {
      {"166 on the Slime", 166, kX + 2, kY, 1},
      {"166 on the player", 166, kX, kY, 1},
      {"166 at an empty tile", 166, kX + 1, kY + 1, 0},
      {"166 outside the object window", 166, kX + 60, kY, 0},
      {"166 at a far negative tile", 166, -30000, -30000, 0},
      {"195 on the Slime", 195, kX + 2, kY, 0},
  };
  for (const auto& c : cases) {
    spell_fx::clear_hits();
    cast(c.type, c.x, c.y);
    EXPECT_EQ(spell_fx::hit_count(), c.hits) << c.name;
    EXPECT_EQ(spell_fx::any_hit(), c.hits != 0) << c.name;
    // Empties the effect slots between cases, since clear_hits() is only asked to drop the hits.
    for (auto& slot : game.effects->slots) slot.reset();
  }
}

TEST_F(SpellFx, TheFlashRisesHoldsAndFadesOverTheHitsLife) {
  cast(166, kX + 2, kY);
  // The hit starts one frame delay (100 ms) after the effect.
  const std::int32_t start = static_cast<std::int32_t>(now) + 100;
  const struct {
    std::int32_t after;
    float strength;
  } cases[] = {
      {-1, 0.0f},           {0, 0.0f},   {376, 0.0f}, {390, 0.3f}, {403, 0.6f},
      {430, 0.6f},          {442, 0.6f}, {611, 0.3f}, {780, 0.0f}, {1300, 0.0f},
      {1301, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(spell_fx::hit_flash(kSlime, start + c.after), c.strength, 0.02f) << c.after;
  }
  EXPECT_FLOAT_EQ(spell_fx::hit_flash(kSelf, start + 420), 0.0f) << "another object";
}

// Measures each hit's flash alone first, then registers both and expects the larger of the two at
// every time, not their sum.
TEST_F(SpellFx, TwoHitsOnOneObjectDrawOnlyTheStrongerFlash) {
  const std::int64_t cast_at = now;
  // Each hit's flash alone, at the times looked at below.
  const std::int32_t times[] = {static_cast<std::int32_t>(cast_at) + 100 + 420,
                                static_cast<std::int32_t>(cast_at) + 100 + 600,
                                static_cast<std::int32_t>(cast_at) + 100 + 200 + 420};
  float first[3];
  float second[3];
  cast(166, kX + 2, kY);
  for (int i = 0; i < 3; ++i) first[i] = spell_fx::hit_flash(kSlime, times[i]);
  spell_fx::clear_hits();
  now = cast_at + 200;
  cast(166, kX + 2, kY);
  for (int i = 0; i < 3; ++i) second[i] = spell_fx::hit_flash(kSlime, times[i]);
  // The earlier hit is cast again after the later one, so the list holds them out of time order.
  // The result must not depend on which was registered first.
  now = cast_at;
  cast(166, kX + 2, kY);
  ASSERT_EQ(spell_fx::hit_count(), 2u);

  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(spell_fx::hit_flash(kSlime, times[i]), std::max(first[i], second[i])) << i;
  }
  // The first leads, then the rising second overtakes the fading first.
  EXPECT_GT(first[0], second[0]);
  // Here the first is at 600 ms and has faded to about 0.32, while the second is at 400 and has
  // risen to about 0.53.
  EXPECT_GT(second[1], first[1]);
  EXPECT_NEAR(second[2], 0.6f, 1e-3f);

  now = times[1];
  const auto seen = flashes(kSlime);
  ASSERT_EQ(seen.size(), 1u) << "one pass, the stronger";
  EXPECT_NEAR(seen[0].params.alpha, second[1] * 1.35f, 1e-4f);
}

TEST_F(SpellFx, TheWorldPassDrawsTheFlashOrangeAdditiveAndFlat) {
  cast(166, kX + 2, kY);
  EXPECT_TRUE(flashes(kSlime).empty()) << "not yet risen";
  now += 100 + 420;
  const auto seen = flashes(kSlime);
  ASSERT_EQ(seen.size(), 1u);
  const auto& p = seen[0].params;
  // The peak strength 0.6 times 1.35 gives 0.81. The product is held between 0 and 1, as the two
  // calls at the end show.
  EXPECT_FLOAT_EQ(p.alpha, 0.81f);
  EXPECT_TRUE(p.tint);
  EXPECT_EQ(p.tint_r, 255);
  EXPECT_EQ(p.tint_g, 156);
  EXPECT_EQ(p.tint_b, 97);
  EXPECT_EQ(p.blend_mode, 1u);
  EXPECT_TRUE(p.flat_color);
  EXPECT_LT(p.dissolve, 0.0f);
  EXPECT_EQ(seen[0].frame, 1);
  EXPECT_FLOAT_EQ(spell_fx::hit_flash_params(2.0f).alpha, 1.0f);
  EXPECT_FLOAT_EQ(spell_fx::hit_flash_params(-1.0f).alpha, 0.0f);
}

// Steps frame by frame through one hit on the player. The kick has to start between 389 and 420 ms
// after the hit's start, and with reduced motion it must not start at all.
TEST_F(SpellFx, TheLocalPlayerIsKickedOnceUnlessMotionIsReduced) {
  const struct {
    bool reduced;
    float amplitude;
  } cases[] = {{false, 0.5f}, {true, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reduced ? "reduced motion" : "full motion");
    spell_fx::clear_hits();
    game.camera.clear();
    ConfigManager::get().display.reducedMotion = c.reduced;
    cast(166, kX, kY);
    const std::int64_t start = now + 100;
    run_frames_until(start + 389);
    EXPECT_EQ(game.camera.shake_duration_ms, 0u) << "not yet";
    run_frames_until(start + 420);
    EXPECT_FLOAT_EQ(game.camera.shake_amplitude, c.amplitude);
    EXPECT_EQ(game.camera.shake_duration_ms, c.reduced ? 0u : 338u);
    // The flash shows either way.
    EXPECT_EQ(flashes(kSelf).size(), 1u);
    // Clearing the duration by hand makes a second kick visible, as it would set the value again
    // before the hit ends.
    game.camera.shake_duration_ms = 0;
    run_frames_until(start + 1299);
    EXPECT_EQ(game.camera.shake_duration_ms, 0u) << "one kick per hit";
    EXPECT_TRUE(spell_fx::any_hit());
    // The hit lasts through 1299 ms and is dropped by upkeep at 1300, long after its flash has
    // faded.
    run_frames_until(start + 1300);
    EXPECT_FALSE(spell_fx::any_hit());
    for (auto& slot : game.effects->slots) slot.reset();
  }
}

// The hit is on object 12 while the local player is 7. The run covers the whole flash, so a kick
// at any point of it would show.
TEST_F(SpellFx, AHitOnAnotherObjectNeverKicks) {
  cast(166, kX + 2, kY);
  run_frames_until(now + 1000);
  EXPECT_EQ(game.camera.shake_duration_ms, 0u);
}

TEST_F(SpellFx, AFloodOfHitsKeepsTheNewest) {
  CEffect e;
  e.type = 166;
  e.dst_x = kX + 2;
  e.dst_y = kY;
  e.frame_interval = 100;
  // Registers directly rather than through the effect manager, so the number of effect slots does
  // not limit the flood. The list is capped at 256 hits.
  for (int i = 0; i < 400; ++i) spell_fx::register_hit(game, e);
  EXPECT_LE(spell_fx::hit_count(), 256u);
  EXPECT_GT(spell_fx::hit_count(), 0u);
}

// Progress is the frame plus the elapsed part of its interval, divided by frame_max + 1. Frame 0
// after 50 of 100 ms gives 0.5 / 10 = 0.05. The part within a frame stops at 1, so 400 ms on frame
// 4 still gives 0.5, and the result stays between 0 and 1.
TEST_F(SpellFx, ProgressFollowsTheFrameAndTheTimeWithinIt) {
  CEffect e;
  e.type = 195;
  e.frame_max = 9;
  e.frame_interval = 100;
  const struct {
    int frame;
    std::uint32_t since;
    float progress;
  } cases[] = {
      {0, 0, 0.0f},   {0, 50, 0.05f}, {4, 100, 0.5f}, {4, 400, 0.5f},
      {9, 100, 1.0f}, {-1, 0, 0.0f},  {40, 0, 1.0f},
  };
  for (const auto& c : cases) {
    e.frame = static_cast<std::int8_t>(c.frame);
    e.last_frame_time = game.now_ms - c.since;
    EXPECT_NEAR(spell_fx::effect_progress(game, e), c.progress, 1e-5f) << c.frame << " +" << c.since;
  }
  e.frame = 3;
  // An interval of 0 must not be divided by. The part within the frame counts as nothing, which
  // leaves 3 / 10.
  e.frame_interval = 0;
  EXPECT_NEAR(spell_fx::effect_progress(game, e), 0.3f, 1e-5f) << "no delay, no fraction";
}

// The frame is the progress times the sheet's frame count, rounded down and held to the valid
// range. With 10 frames 0.15 gives 1, while 1.0 would give 10 and is held at 9.
TEST_F(SpellFx, DrawByProgressPicksTheClampedFrame) {
  RecordingSprite sheet(10);
  const struct {
    float progress;
    int frame;
  } cases[] = {{0.0f, 0}, {0.15f, 1}, {0.999f, 9}, {1.0f, 9}, {-0.5f, 0}, {7.0f, 9}};
  for (const auto& c : cases) {
    sheet.clear();
    spell_fx::draw_by_progress(&sheet, c.progress, 3, 4, {});
    ASSERT_EQ(sheet.draws().size(), 1u) << c.progress;
    EXPECT_EQ(sheet.draws()[0].frame, c.frame) << c.progress;
  }
  // A sheet without frames has no valid index to hold to, so nothing is drawn. A null sheet is
  // accepted in the same way.
  RecordingSprite empty(0);
  spell_fx::draw_by_progress(&empty, 0.5f, 0, 0, {});
  spell_fx::draw_by_progress(nullptr, 0.5f, 0, 0, {});
  EXPECT_TRUE(empty.draws().empty());
}

TEST_F(SpellFx, ANotStartedEffectDrawsNoLayerAnd195HasNoShadow) {
  for (int index : {55, 250, 251, 252, 254, 255, 256}) {
    game.effect_sprites.set(static_cast<std::uint64_t>(index), new RecordingSprite(8));
  }
  // Counts the draws on all seven sheets and clears them, so each call reports only what came
  // after the previous one. The cast holds because every one of these slots was filled with a
  // RecordingSprite just above.
  const auto drawn = [&] {
    std::size_t n = 0;
    for (int index : {55, 250, 251, 252, 254, 255, 256}) {
      auto* s = static_cast<RecordingSprite*>(game.effect_sprites.get(static_cast<std::uint64_t>(index)));
      n += s->draws().size();
      s->clear();
    }
    return n;
  };
  CEffect e;
  e.type = 166;
  // Frame -1 marks an effect that has not started yet. Both draw calls must then leave every sheet
  // untouched.
  e.frame = -1;
  e.frame_max = 12;
  spell_fx::draw_ground(game, e);
  spell_fx::draw_main(game, e);
  EXPECT_EQ(drawn(), 0u);
  e.frame = 0;
  spell_fx::draw_ground(game, e);
  spell_fx::draw_main(game, e);
  EXPECT_EQ(drawn(), 4u) << "shadow, ground, glow, main";
  e.type = 195;
  spell_fx::draw_ground(game, e);
  spell_fx::draw_main(game, e);
  EXPECT_EQ(drawn(), 3u) << "ground, glow, main";
}

}  // namespace
