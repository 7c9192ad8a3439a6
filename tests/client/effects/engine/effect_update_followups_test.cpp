// What the effect update's per-type steps create, move, play and shake.
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_strike_table.h"
#include "client/effects/weather/weather_fx.h"
#include "client/world/player/player_record.h"
#include "tests/client/effects/engine/effect_update_fixture.h"
#include "tests/support/rand_script.h"

namespace qm::test {
namespace {

// Places hand-made effects in the slots, usually one in slot 0, runs the update and compares what
// turns up in the other slots, the camera and the sound requests. Random draws are scripted,
// mostly to 0, so scattered positions become fixed offsets. take_created both reads and frees the
// other slots, so it has to run before the next update or the new effects would be stepped too.
// This helper builds an expected record whose destination and suppressed flag are 0; effects that
// carry a destination are spelled out in full.
Created at(int type, int x, int y, int frame = 0, int value = 0, int value2 = 0) {
  return {type, x, y, 0, 0, frame, value, value2, 0};
}

// Keeps slot order, so comparing two type lists also checks the order in which the effects took
// their slots.
std::vector<int> types_of(const std::vector<Created>& list) {
  std::vector<int> out;
  for (const auto& c : list) out.push_back(c.type);
  return out;
}

// Neighbouring rows lie two or three apart, as in 6, 9, 11. The storm test below lists its
// expected strikes in this same row order, so a change here shifts that table as well.
TEST(StrikeTable, PlaysElevenEvenlySpreadRows) {
  std::vector<int> used;
  for (int row = 0; row < qm::effects::kStrikeRows; ++row) {
    if (qm::effects::strike_row_used(row)) used.push_back(row);
  }
  EXPECT_EQ(used, (std::vector<int>{2, 4, 6, 9, 11, 13, 15, 18, 20, 22, 24}));
}

// The frame is the storm's own frame after the tick that made the strike, and dx and dy are pixels
// from the storm's destination. Rows with needs_detail are left out at detail level 0.
struct StrikeExpectation {
  int frame;
  int type;
  int dx;
  int dy;
  bool needs_detail;
};

class StormStrikeTest : public EffectUpdateTest, public ::testing::WithParamInterface<int> {};

TEST_P(StormStrikeTest, FiresTheUsedRowsOnTheirFrames) {
  const int detail = GetParam();
  ConfigManager::get().display.detailLevel = detail;
  RandScript rand({}, 0);
  CEffect& storm = put(0, 189, 7, 72, 15);
  storm.last_frame_time = game.now_ms;  // one step per 16 ms tick
  storm.dst_x = 3200;
  storm.dst_y = 6400;

  std::vector<Created> all;
  std::vector<int> frames;
  // From frame 7 the storm needs 65 ticks to reach frame 72, where its last strike falls while it
  // still holds its slot, and at least one more to end. The limit of 80 leaves some room and stops
  // a storm that fails to end from hanging the test.
  for (int i = 0; i < 80 && fx().slot(0) != nullptr; ++i) {
    tick(16);
    // Emptying the slots after each tick keeps a strike from being recorded twice or from adding
    // its own trail to the list. Two strikes in one tick, as at frame 40, both get that frame.
    for (const auto& c : take_created()) {
      all.push_back(c);
      frames.push_back(fx().slot(0) != nullptr ? fx().slot(0)->frame : -1);
    }
  }
  EXPECT_EQ(fx().slot(0), nullptr);

  // Rows 2, 4, 6, 9, 11, 13, 15, 18, 20, 22, 24; the squeezed offsets are
  // trunc(d × 70 / 100) with a random pull of 0 here.
  const StrikeExpectation rows[] = {
      {8, 211, 0, 0, false},    {16, 210, -22, 0, false}, {24, 209, -44, 0, false},
      {36, 209, 0, 22, false},  {40, 211, 22, 22, true},  {40, 210, -44, 0, true},
      {44, 209, 0, 0, true},    {48, 210, -22, -22, true}, {56, 211, -44, 22, true},
      {64, 211, -44, 0, true},  {72, 209, 22, 0, false},
  };
  std::vector<Created> expected;
  std::vector<int> expected_frames;
  for (const auto& r : rows) {
    // At detail level 0 six of the eleven strikes drop out, leaving those of frames 8, 16, 24, 36
    // and 72.
    if (r.needs_detail && detail == 0) continue;
    // A strike carries its target in the destination and leaves the source at 0. An offset of 22
    // comes from d = 32: 2240 / 100 = 22.4, cut to 22. For -32 the cut goes toward zero and gives
    // -22, not -23.
    expected.push_back({r.type, 0, 0, 3200 + r.dx, 6400 + r.dy, 0, 0, 0, 0});
    expected_frames.push_back(r.frame);
  }
  EXPECT_EQ(all, expected);
  EXPECT_EQ(frames, expected_frames);
}

// The fixture starts at detail level 2; 0 and 1 lie on either side of the point where the extra
// strikes appear.
INSTANTIATE_TEST_SUITE_P(DetailLevels, StormStrikeTest, ::testing::Values(0, 1));

TEST_F(EffectUpdateTest, StormStrikesPullBackByTheRandomDraw) {
  // The first strike has no offset of its own, so only the draws show: 11 mod 6 and 17 mod 6 are
  // both 5, which puts it at (95, 195).
  RandScript rand({11, 17}, 0);
  CEffect& storm = put(0, 189, 7, 72, 15);
  storm.dst_x = 100;
  storm.dst_y = 200;
  fx().update();
  const auto created = take_created();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].dst_x, 100 - 11 % 6);
  EXPECT_EQ(created[0].dst_y, 200 - 17 % 6);
}

// The destination is a tile: (10, 5) is pixel (320, 160), raised by 40 to y = 120. An arrow
// already there ends in that step. One at y = 300 covers 10 pixels and lives on, although its
// frame has passed frame_max.
TEST_F(EffectUpdateTest, ArrowsFlyToTheRaisedDestinationAndEndThere) {
  CEffect& arrow = put(0, 2, 0, 0);
  arrow.dst_x = 10;
  arrow.dst_y = 5;
  arrow.x = 320;
  arrow.y = 160 - 40;
  fx().update();
  EXPECT_EQ(fx().slot(0), nullptr);

  CEffect& far = put(0, 2, 0, 0);
  far.dst_x = 10;
  far.dst_y = 5;
  far.x = 320;
  far.y = 300;
  fx().update();
  // The slot owns the record and an update may free it, so the result is read through slot(0)
  // instead of the reference that put returned.
  ASSERT_NE(fx().slot(0), nullptr);
  EXPECT_EQ(fx().slot(0)->y, 290);
  EXPECT_EQ(fx().slot(0)->x, 320);
}

TEST_F(EffectUpdateTest, OrbFollowsTheWalkingPlayer) {
  CPlayer player;
  player.x = 10;
  player.y = 10;
  game.player = &player;
  CEffect& orb = put(0, 253, 0, 5);
  orb.value = 1;
  orb.dst_x = 50;  // ignored while it follows the player
  orb.dst_y = 50;
  orb.x = 300;
  orb.y = 280;
  fx().update();
  ASSERT_NE(fx().slot(0), nullptr);
  EXPECT_EQ(fx().slot(0)->x, 305);
  // The unchanged y shows which target is in use. Flying to tile (50, 50) would also bring x to
  // 305, but would move y down by several pixels.
  EXPECT_EQ(fx().slot(0)->y, 280);

  // The player walks on; the orb turns after him and ends beside him.
  player.x = 11;
  player.y = 9;
  int steps = 0;
  // The player's new tile is at x = 352, 47 pixels on, which is about ten steps of 5 pixels. The
  // limit of 100 only keeps an orb that fails to arrive from looping forever.
  while (fx().slot(0) != nullptr && steps < 100) {
    const int before = fx().slot(0)->x;
    tick(11);
    ++steps;
    if (fx().slot(0) != nullptr) {
      EXPECT_GE(fx().slot(0)->x, before);
    }
  }
  EXPECT_EQ(fx().slot(0), nullptr);
  EXPECT_GT(steps, 1);
  EXPECT_LT(steps, 100);
  // The player record is local to the test and is destroyed before the fixture's game, so the game
  // must not keep pointing at it.
  game.player = nullptr;
}

TEST_F(EffectUpdateTest, OrbGivesUpAfterNineHundredCounts) {
  CPlayer player;
  // Tile 700 is pixel 22400. In 900 steps of 5 pixels the orb covers at most 4500 per axis, so it
  // cannot end by arriving and the count alone decides.
  player.x = 700;
  player.y = 700;
  game.player = &player;
  CEffect& orb = put(0, 253, 0, 5);
  orb.value = 1;
  for (int i = 0; i < 900; ++i) {
    tick(11);
    player.x = static_cast<std::int16_t>(700 - (i % 2));  // keeps walking
  }
  ASSERT_NE(fx().slot(0), nullptr);
  // aux1 counts the steps. The orb is still alive at 900 and the next step ends it.
  EXPECT_EQ(fx().slot(0)->aux1, 900);
  tick(11);
  EXPECT_EQ(fx().slot(0), nullptr);
  game.player = nullptr;
}

TEST_F(EffectUpdateTest, OrbWithoutThePlayerFliesToItsDestination) {
  game.player = nullptr;
  CEffect& orb = put(0, 253, 0, 5);
  orb.value = 1;  // no player record: the destination serves
  orb.dst_x = 1;
  orb.dst_y = 2;
  orb.x = 32;
  // The orb already sits on its target: tile (1, 2) is pixel (32, 64), raised by 40 and lowered by
  // 6 to y = 30. It therefore ends in the first step.
  orb.y = 64 - 40 + 6;
  fx().update();
  EXPECT_EQ(fx().slot(0), nullptr);
}

TEST_F(EffectUpdateTest, FallingShardsDropFasterEachFrameAndShatter) {
  RandScript rand({}, 0);
  CEffect& shard = put(0, 41, 6, 14);
  shard.x = 500;
  shard.y = 100;
  shard.value = 20;
  fx().update();
  ASSERT_NE(fx().slot(0), nullptr);
  // A step moves the shard one pixel left and down by its value, then raises the value: 100 + 20 =
  // 120, and the next fall is 21.
  EXPECT_EQ(fx().slot(0)->x, 499);
  EXPECT_EQ(fx().slot(0)->y, 120);
  EXPECT_EQ(fx().slot(0)->value, 21);

  struct LandingCase {
    int type;
    int growth;
    std::vector<int> created;
  };
  const LandingCase cases[] = {
      {41, 1, {50, 14, 14, 14, 51, 51}}, {44, 1, {50, 14, 14, 14, 51, 51}},
      {45, 1, {}},                       {46, 1, {}},
      {47, 4, {50, 14, 14, 14, 51, 51}}, {49, 4, {72, 14, 14, 14, 51, 51}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    fx().clear();
    // Frame 14 steps to 15, past frame_max, so this one update lands the shard.
    CEffect& e = put(0, c.type, 14, 14);
    e.x = 500;
    e.y = 100;
    e.value = 30;
    fx().update();
    EXPECT_EQ(fx().slot(0), nullptr);
    const auto created = take_created();
    EXPECT_EQ(types_of(created), c.created);
    if (!created.empty()) {
      // The landing step still moves first, so the impact is at (499, 130) and not at the starting
      // (500, 100). Types 45 and 46 leave nothing behind, hence the check for an empty list.
      EXPECT_EQ(created[0], at(created[0].type, 499, 130));
      EXPECT_EQ(created[1], at(14, 489, 120));  // ±10 with a draw of 0
    }
  }
}

TEST_F(EffectUpdateTest, MeteorsTrailThenLandWithImpacts) {
  RandScript rand({}, 0);
  CEffect& meteor = put(0, 60, 0, 10);
  meteor.x = 1000;
  meteor.y = 0;
  fx().update();
  ASSERT_NE(fx().slot(0), nullptr);
  // One step goes 30 pixels left and 46 down, and the trail effect is placed at the new position
  // rather than the old one.
  EXPECT_EQ(fx().slot(0)->x, 970);
  EXPECT_EQ(fx().slot(0)->y, 46);
  EXPECT_EQ(take_created(), (std::vector<Created>{at(62, 970, 46)}));

  for (const int type : {60, 181}) {
    SCOPED_TRACE(type);
    fx().clear();
    CEffect& e = put(0, type, 10, 10);
    e.x = 640;
    e.y = 320;
    fx().update();
    EXPECT_EQ(fx().slot(0), nullptr);
    const auto created = take_created();
    EXPECT_EQ(types_of(created), (std::vector<int>{61, 63, 12, 12, 12, 12, 12}));
    // Unlike the shards, a meteor does not move in its landing step: the impact is exactly at
    // (640, 320). With draws of 0 the sparks lie 5 pixels up and left of it.
    EXPECT_EQ(created[0], at(61, 640, 320));
    EXPECT_EQ(created[2], at(12, 635, 315));
  }
}

TEST_F(EffectUpdateTest, StormBoltsTrailDownAndBurstAtTheirTarget) {
  RandScript rand({}, 0);
  struct TrailCase {
    int type;
    int dx;
  };
  for (const auto& c : {TrailCase{209, -30}, TrailCase{210, 30}, TrailCase{211, -10}}) {
    SCOPED_TRACE(c.type);
    fx().clear();
    CEffect& bolt = put(0, c.type, 0, 10, 15);
    bolt.x = 1000;
    bolt.y = 500;
    fx().update();
    ASSERT_NE(fx().slot(0), nullptr);
    // The trail's type is the bolt's plus 3, so 209, 210 and 211 leave 212, 213 and 214. All three
    // trail 46 pixels lower and differ in the sideways offset.
    EXPECT_EQ(take_created(), (std::vector<Created>{at(c.type + 3, 1000 + c.dx, 546)}));
  }

  for (const int detail : {0, 1}) {
    SCOPED_TRACE(detail);
    ConfigManager::get().display.detailLevel = detail;
    fx().clear();
    CEffect& bolt = put(0, 210, 10, 10, 15);
    // The burst is placed from the destination, here in pixels and not tiles, while x and y are
    // left unset.
    bolt.dst_x = 700;
    bolt.dst_y = 900;
    fx().update();
    EXPECT_EQ(fx().slot(0), nullptr);
    std::vector<Created> expected = {at(218, 700, 900, 0, 1), at(219, 712, 918, -3, 1)};
    // Slot order matters in the comparison, so the effect that needs detail has to be added
    // between 219 and 217.
    if (detail != 0) expected.push_back(at(215, 700, 900));
    expected.push_back(at(217, 700, 900, 0, 1));
    EXPECT_EQ(take_created(), expected);
  }
}

struct StrikeShakeCase {
  bool reduced_motion;
  int dst_x;
  int dst_y;
  int suppressed;
  int expected_jitter;
};

// Shaking reaches twelve tiles from the view centre: tile 24 is 12 away and shakes, tile 25 is 13
// away and does not. Reduced motion and the suppressed flag stop the shake, but the flash and the
// sound still come in all five cases.
TEST_F(EffectUpdateTest, LightningStrikeFlashesSoundsAndShakesNearby) {
  // View origin (0, 0): the view centre is tile (12, 9).
  const StrikeShakeCase cases[] = {
      {false, 12, 9, 0, 2}, {false, 24, 9, 0, 2}, {false, 25, 9, 0, 0},
      {true, 12, 9, 0, 0},  {false, 12, 9, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reduced " << c.reduced_motion << " dst " << c.dst_x
                                      << " suppressed " << c.suppressed);
    ConfigManager::get().display.reducedMotion = c.reduced_motion;
    game.camera.jitter = 0;
    // The flash and the sound requests live in singletons and the jitter in the shared game, so
    // each is cleared per case; otherwise a result of the case before could satisfy the checks.
    WeatherFx::instance().reset();
    AudioManager::instance().clear_sound_requests();
    fx().clear();
    CEffect& strike = put(0, 255, 0, 0, 16);
    // aux2 is the number of steps before the strike goes off. The first update only counts, and
    // the tick of 17 ms, one more than the interval, makes the second step.
    strike.aux2 = 2;
    strike.dst_x = c.dst_x;
    strike.dst_y = c.dst_y;
    strike.suppressed = static_cast<std::uint8_t>(c.suppressed);
    fx().update();
    ASSERT_NE(fx().slot(0), nullptr);  // counts to 2 first
    EXPECT_TRUE(AudioManager::instance().sound_requests().empty());
    tick(17);
    EXPECT_EQ(fx().slot(0), nullptr);
    EXPECT_EQ(game.camera.jitter, c.expected_jitter);
    EXPECT_NE(WeatherFx::instance().flash_start(), 0u);
    const auto& sounds = AudioManager::instance().sound_requests();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].category, 2);
    EXPECT_EQ(sounds[0].sound_id, 40);
    EXPECT_EQ(sounds[0].distance, c.dst_x - 12);
    // The pan is taken at the middle of the tile: tile 12 gives 12 × 32 + 16 = 400.
    EXPECT_EQ(sounds[0].pan, fx().pan_percent(c.dst_x * 32 + 16));
  }
  WeatherFx::instance().reset();
}

TEST_F(EffectUpdateTest, ShockwaveShakesOnItsEleventhFrame) {
  CEffect& wave = put(0, 68, 9, 17);
  // Frame 9 steps to 10 without a shake, and the next tick reaches 11. The strength is (5 - 2) × 2
  // × 2 = 12.
  wave.value = 2;  // two tiles away, doubled: strength 12
  fx().update();
  EXPECT_EQ(game.camera.jitter, 0);
  tick(11);
  EXPECT_EQ(game.camera.jitter, 12);

  fx().clear();
  game.camera.jitter = 0;
  CEffect& quiet = put(0, 68, 10, 17);
  quiet.value = 2;
  // Going from frame 10 to 11 is the step that shook above, so a jitter of 0 here is due to the
  // flag alone.
  quiet.suppressed = 1;
  fx().update();
  EXPECT_EQ(game.camera.jitter, 0);
}

TEST_F(EffectUpdateTest, StormFrontRumbleNeverGetsANegativeDistance) {
  RandScript rand({}, 0);
  for (const int type : {192, 193, 196, 198, 199}) {
    SCOPED_TRACE(type);
    // Ten tiles are taken off the distance, down to 0: tile 12 gives 0, tile 20 is 8 away and also
    // gives 0, tile 30 is 18 away and gives 8.
    for (const int dst_x : {12, 20, 30}) {
      fx().clear();
      AudioManager::instance().clear_sound_requests();
      CEffect& front = put(0, type, 0, 30, 25);
      front.dst_x = dst_x;
      front.dst_y = 9;
      fx().update();
      // Only the rumble: its trail effects may sound at their creation.
      std::vector<int> distances;
      for (const auto& s : AudioManager::instance().sound_requests()) {
        if (s.category == 2 && s.sound_id == 1) distances.push_back(s.distance);
      }
      EXPECT_EQ(distances, (std::vector<int>{dst_x - 12 > 10 ? dst_x - 12 - 10 : 0}));
    }
  }
}

TEST_F(EffectUpdateTest, StormFrontsLeaveTheirTrailEffects) {
  RandScript rand({}, 0);
  struct FrontCase {
    int type;
    // The step raises this by one before the effects are made, so 0 tests frame 1 and 1 tests
    // frame 2.
    int frame_before;
    std::vector<Created> created;
  };
  const FrontCase cases[] = {
      {192, 0, {at(10, 118, 150)}},
      {193, 0, {at(66, 118, 150)}},
      // Creation replaces the value the front hands to 80 (20), 245 (its
      // tile distance) and 68 (its pixel distance).
      {196, 0, {at(80, 113, 145, 0, 20, 7), at(80, 118, 150, 0, 20, 7)}},
      {199, 0, {at(245, 113, 145, 0, 12)}},
      // Odd frames: only the scattered bolt from the source.
      {198, 0, {{71, 5, 6, 32 * 4 - 60, 32 * 5 - 60, 0, 0, 0, 0}}},
      {198, 1, {at(68, 113, 145, 0, 8), {71, 5, 6, 32 * 4 - 60, 32 * 5 - 60, 0, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    fx().clear();
    CEffect& front = put(0, c.type, c.frame_before, 30, 25);
    front.src_x = 5;
    front.src_y = 6;
    front.dst_x = 4;
    front.dst_y = 5;
    // Starting on the target keeps the front in place, so the expected positions are bare scatter
    // at draws of 0: 128 - 10 = 118 and 128 - 15 = 113.
    front.x = 128;  // already over its target tile (4, 5)
    front.y = 160;
    // Of the trail effects listed, type 80 alone takes this 7 over as its second value.
    front.value2 = 7;
    fx().update();
    ASSERT_NE(fx().slot(0), nullptr);
    EXPECT_EQ(take_created(), c.created);
  }
}

TEST_F(EffectUpdateTest, BoltStreamSoundsAtMostEveryHundredFiftyMs) {
  RandScript rand({}, 0);
  CEffect& stream = put(0, 179, 0, 100, 30);
  stream.dst_x = 12;
  stream.dst_y = 9;
  stream.value = -1;
  int sounds = 0;
  for (int i = 0; i < 20; ++i) {
    AudioManager::instance().clear_sound_requests();
    // With an interval of 30 each tick of 31 ms is one step. The sound list is cleared before it,
    // so its size counts this step's sounds.
    tick(31);
    sounds += static_cast<int>(AudioManager::instance().sound_requests().size());
    for (const auto& c : take_created()) {
      EXPECT_EQ(c.type, 220);
      EXPECT_EQ(c.value, -1);
    }
  }
  // 620 ms: a sound at the first step, then one per 150 ms.
  EXPECT_GE(sounds, 4);
  // Waiting 150 ms takes five ticks, or 155 ms, so sounds at ticks 1, 6, 11 and 16 make four. The
  // upper limit allows one more.
  EXPECT_LE(sounds, 5);
}

TEST_F(EffectUpdateTest, SparkBurstStopsWhenTheTableIsFull) {
  RandScript rand({}, 0);
  CEffect& hit = put(0, 1, 0, 2);
  // The value sets how many sparks are wanted. At INT_MAX the burst would run practically without
  // end if it did not stop at the first spark that gets no slot.
  hit.value = INT_MAX;
  hit.x = 100;
  hit.y = 100;
  for (int i = 1; i < EffectManager::kSlots - 5; ++i) {
    // put makes an effect due at once, so the clock is set back to now. With their long interval
    // the fillers then stay unstepped and keep their slots, leaving exactly five free at the end
    // of the table.
    put(i, 8, 0, 100, 1000000).last_frame_time = game.now_ms;
  }
  fx().update();
  EXPECT_EQ(fx().live_count(), EffectManager::kSlots);
  // Five sparks (three draws each, two more for their velocities) and the
  // sixth that found no slot.
  EXPECT_LE(rand.draws(), 28u);
  EXPECT_EQ(fx().slot(EffectManager::kSlots - 5)->type, 11);
}

TEST_F(EffectUpdateTest, SparkBurstStopsAtTheFirstRefusedSpark) {
  RandScript rand({}, 0);
  ConfigManager::get().display.detailLevel = 0;  // refuses type-11 sparks
  CEffect& hit = put(0, 1, 0, 2);
  // The table is almost empty here, so it is the refusal and not a lack of room that must end the
  // burst. The one live effect left is the hit itself.
  hit.value = INT_MAX;
  fx().update();
  ConfigManager::get().display.detailLevel = 2;
  EXPECT_EQ(fx().live_count(), 1);
  // One spark's three draws, then the burst ends.
  EXPECT_LE(rand.draws(), 3u);
}

TEST_F(EffectUpdateTest, ClusterImpactsLandAroundTheDestination) {
  RandScript rand({}, 0);
  CEffect& cast = put(0, 145, 0, 2);
  cast.dst_x = 10;
  cast.dst_y = 20;
  fx().update();
  EXPECT_EQ(fx().slot(0), nullptr);
  // Tile (10, 20) is pixel (320, 640), and the other three impacts lie at (-30, -15), (+35, -30)
  // and (+20, +30) from it. Their negative frames stagger the start, since they have to count up
  // to 0 first.
  EXPECT_EQ(take_created(), (std::vector<Created>{at(40, 320, 640), at(40, 290, 625, -10),
                                                  at(40, 355, 610, -6), at(40, 340, 670, -3)}));

  CEffect& bolt = put(0, 130, 0, 0, 20);
  bolt.dst_x = 10;
  bolt.dst_y = 20;
  // The bolt is already at its target, so it bursts in this step, with the same four offsets but
  // shorter delays.
  bolt.x = 320;
  bolt.y = 640;
  fx().update();
  EXPECT_EQ(fx().slot(0), nullptr);
  EXPECT_EQ(take_created(), (std::vector<Created>{at(5, 320, 640), at(5, 290, 625, -7),
                                                  at(5, 355, 610, -5), at(5, 340, 670, -3)}));
}

TEST_F(EffectUpdateTest, TimedSetsFireOnTheirFramesOnly) {
  RandScript rand({}, 0);
  struct TimedCase {
    int type;
    // This is the frame before the one tested. Type 5 at 0 steps to 1 and makes five sparks, at 6
    // it steps to 7 and makes three, and at 1 it steps to 2 and makes none. The last two rows step
    // past frame_max and must end without firing again.
    int frame_before;
    int frame_max;
    std::vector<int> created;
  };
  const auto n = [](int type, int count) {
    return std::vector<int>(static_cast<std::size_t>(count), type);
  };
  const TimedCase cases[] = {
      {5, 0, 11, n(12, 5)},   {5, 6, 11, n(15, 3)},   {5, 1, 11, {}},
      {30, 0, 9, n(12, 5)},   {252, 6, 8, n(15, 3)},  {217, 0, 9, n(12, 3)},
      {218, 6, 8, n(15, 2)},  {6, 0, 14, n(9, 5)},    {7, 0, 5, n(9, 3)},
      {10, 0, 14, n(9, 11)},  {221, 0, 14, n(9, 5)},  {40, 8, 15, n(51, 5)},
      {56, 8, 14, n(51, 5)},  {40, 9, 15, {}},        {156, 0, 3, {137}},
      {160, 0, 7, {16}},      {170, 0, 7, {}},        {170, 1, 7, {34}},
      {174, 0, 5, {151}},     {191, 0, 7, {71}},      {197, 0, 15, {71}},
      {215, 0, 3, {216}},     {156, 3, 3, {}},        {160, 7, 7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " frame " << c.frame_before);
    fx().clear();
    CEffect& e = put(0, c.type, c.frame_before, c.frame_max, 10);
    e.src_x = 300;
    e.src_y = 300;
    e.dst_x = 12;
    e.dst_y = 9;
    fx().update();
    EXPECT_EQ(types_of(take_created()), c.created);
  }
}

TEST_F(EffectUpdateTest, BloodSparksCarryTheirScaleAndDelay) {
  RandScript rand({3, 8, 1}, 0);
  CEffect& hit = put(0, 217, 0, 9);
  hit.x = 100;
  hit.y = 200;
  fx().update();
  const auto created = take_created();
  ASSERT_EQ(created.size(), 3u);
  // ±5 is r mod 10 − 5; the delay is −(r mod 2).
  EXPECT_EQ(created[0], at(12, 98, 203, -1, 0, 65));
  EXPECT_EQ(created[1], at(12, 95, 195, 0, 0, 65));
}

TEST_F(EffectUpdateTest, ProjectilesSparkOnTheWayAndBurstOnArrival) {
  RandScript rand({}, 0);
  struct ProjectileCase {
    int type;
    bool pixel_target;
    int budget;
    std::vector<int> per_step;
    std::vector<int> on_arrival;
  };
  const ProjectileCase cases[] = {
      {100, false, 50, {8}, {7}},
      {110, false, 50, {8, 8}, {6}},
      {120, false, 50, {}, {5}},
      {137, false, 50, {8, 8, 8}, {10}},
      {161, false, 50, {}, {30, 31, 31, 31}},
      {16, true, 40, {8}, {18, 9, 9, 9, 9, 9}},
      {34, true, 50, {33}, {33}},
      {71, true, 50, {48, 51}, {49}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Some types read the destination as a tile and others as a pixel. Tile 50 is pixel 1600, so
    // both kinds fly to the same point.
    const int target = c.pixel_target ? 1600 : 50;
    fx().clear();
    CEffect& flying = put(0, c.type, 0, 0, 20);
    flying.dst_x = target;
    flying.dst_y = target;
    fx().update();
    ASSERT_NE(fx().slot(0), nullptr);
    EXPECT_EQ(fx().slot(0)->y, c.budget);  // along the diagonal's major axis
    EXPECT_EQ(types_of(take_created()), c.per_step);

    fx().clear();
    CEffect& landing = put(0, c.type, 0, 0, 20);
    landing.dst_x = target;
    landing.dst_y = target;
    landing.x = 1600;  // tile 50 or pixel 1600: already there
    landing.y = 1600;
    fx().update();
    EXPECT_EQ(fx().slot(0), nullptr);
    // The arriving step still leaves its usual sparks, and these take their slots before the
    // arrival effects.
    std::vector<int> expected = c.per_step;
    expected.insert(expected.end(), c.on_arrival.begin(), c.on_arrival.end());
    EXPECT_EQ(types_of(take_created()), expected);
  }
}

TEST_F(EffectUpdateTest, OneShotBurstsCreateTheirWholeSetAndEnd) {
  RandScript rand({}, 0);  // every random pick takes the first choice
  struct BurstCase {
    int type;
    int frame_before;
    int frame_max;
    std::vector<int> created;
  };
  // The list is taken by value and returned, so calls can be nested: repeat(repeat({41}, 41, 14),
  // 45, 6) is fifteen of type 41 followed by six of type 45.
  const auto repeat = [](std::vector<int> head, int type, int n) {
    head.insert(head.end(), static_cast<std::size_t>(n), type);
    return head;
  };
  const BurstCase cases[] = {
      {145, 0, 2, {40, 40, 40, 40}},
      {163, 0, 2, repeat({}, 56, 8)},
      {157, 0, 2, repeat(repeat({41}, 41, 14), 45, 6)},
      {172, 0, 2, repeat(repeat({44}, 44, 24), 45, 8)},
      {147, 0, 0, {110, 110, 110, 8, 7}},
      {200, 0, 15, {203, 204, 205, 206, 201, 202}},
      {201, 0, 15, {203, 204, 205, 202}},
      {202, 0, 15, {203, 204, 205, 206}},
      {251, 0, 0, {252, 252, 252, 252}},
      {164, 1, 1, {68}},
      {220, 7, 7, {221}},
      {143, 7, 7, {10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    fx().clear();
    CEffect& e = put(0, c.type, c.frame_before, c.frame_max, 10);
    e.dst_x = 40;
    e.dst_y = 40;
    fx().update();
    // Most of the rows end well before frame_max, because making the set is what ends them. Types
    // 164, 220 and 143 start on their last frame and end by stepping past it.
    EXPECT_EQ(fx().slot(0), nullptr);
    // Types 201 and 202, which 200 creates, are bursts themselves. They are collected before
    // another update could step them, so their own sets do not show up here.
    EXPECT_EQ(types_of(take_created()), c.created);
  }
}

}  // namespace
}  // namespace qm::test
