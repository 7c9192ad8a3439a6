// The copies fast players leave: run afterimages every 32 pixels, the lunge
// copy on the tile it came from, the blink trail between two tiles.
#include "client/world/render/motion_trails.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sprite_draw_params.h"
#include "client/render/view_projection.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/motion_drawers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
namespace render = qm::shared::render;
using qm::test::RecordingSprite;

// Drives the run, lunge and blink trail drawings one frame at a time on hand-set clocks and checks
// the sprite draws that come out. The fixture puts recording sheets under the sprite numbers of
// one body, and a tracing sheet also notes the global draw state at the moment of each draw,
// because the trails change that state briefly. The run and lunge tests look at draws made under
// the override and at the registry entries kept per object id; the blink tests look at the record
// in the game object. Each group derives its fixture from the one before or from the common base,
// so the last group can draw through the screen and see the trails together.
constexpr int kOwnerType = 1;
constexpr int kCell = 40;
constexpr int kTileX = 100;
constexpr int kTileY = 120;
constexpr int kRunMotion = 4;
constexpr std::uint16_t kId = 77;

// Sprite number of direction 1 for a motion; direction d sits d - 1 further on. For motion 4 that
// is 380 + 120 + 32 = 532, so its eight directions take 532 to 539.
int body_base(int motion) { return 380 + kOwnerType * 120 + motion * 8; }

// A body sheet that notes, for every draw, the state the draw happened in.
class TraceSprite : public RecordingSprite {
 public:
  struct Seen {
    int x = 0;
    int y = 0;
    int frame = 0;
    // True when the draw came through the sprite override, which is how these tests tell a faded
    // copy from an ordinary draw.
    bool override_active = false;
    float alpha = 1.0f;
    // Stays at -1 when no dissolve is in effect, so the expected tables can use -1 for a copy that
    // only fades.
    float dissolve = -1.0f;
    // Parameters handed in by the caller, kept apart from the override values; a null pointer
    // leaves the defaults here.
    sprite::SpriteDrawParams caller;
    float phase = 0.0f;
    render::ViewOptions options;
  };

  // The log is borrowed from the fixture and shared by all sheets, so draws of different
  // directions land in one list in draw order.
  TraceSprite(int direction, std::vector<std::pair<int, Seen>>* log)
      : RecordingSprite(16, 40, 60), direction_(direction), log_(log) {}

  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    Seen seen;
    seen.x = x;
    seen.y = y;
    seen.frame = frame;
    // Override, phase and view options are globals that the trail code puts back after drawing, so
    // they have to be copied here, during the draw; reading them afterwards would show the
    // restored values.
    seen.override_active = sprite::sprite_draw_override.active;
    if (seen.override_active) {
      seen.alpha = sprite::sprite_draw_override.params.alpha;
      seen.dissolve = sprite::sprite_draw_override.params.dissolve;
    }
    if (params != nullptr) seen.caller = *params;
    seen.phase = sprite::hd_subframe_phase;
    seen.options = render::view_projection_state().options;
    log_->emplace_back(direction_, seen);
    // Passing the draw on keeps the base class record filled as well as the log.
    RecordingSprite::draw(x, y, frame, params);
  }

 private:
  int direction_;
  std::vector<std::pair<int, Seen>>* log_;
};

using Seen = TraceSprite::Seen;

// Common fixture: one object named Walker with the afterimage flag set, facing direction 3, the
// camera at 0 and both clocks under the test's control.
class MotionTrails : public ::testing::Test {
 protected:
  MotionTrails() : screen(&game) {}

  void SetUp() override {
    // Run and blink timing read clock_ms while the lunge copy reads lunge_ms, so a test must move
    // the clock that belongs to the trail it checks.
    qm::shared::set_time_ms_source([this] { return clock_ms; });
    set_lunge_clock_source([this] { return lunge_ms; });
    game.map_data = std::make_unique<CMapData>(nullptr);
    game.current_cell_x = kCell;
    game.current_cell_y = kCell;
    game.item_table.resize(7000);
    game.camera.x = 0;
    game.camera.y = 0;
    CEntityRenderState& s = game.current_object;
    s = CEntityRenderState{};
    s.object_id = kId;
    s.owner_type = kOwnerType;
    s.direction = 3;
    // Without this flag the run trail drops the object's entry instead of building one.
    s.afterimage = 1;
    // The blink tests give the local player this same name; the match is what makes the object
    // count as the local player there.
    std::strcpy(s.name.data(), "Walker");
    sprite::hd_subframe_phase = 0.0f;
  }
  void TearDown() override {
    // The game holds a plain pointer to a player that a derived fixture owns, and derived members
    // are destroyed before game is, so the pointer is cleared first.
    game.player = nullptr;
    // Both clock lambdas capture this fixture and would point at a dead object if they stayed
    // installed after the test.
    qm::shared::set_time_ms_source(nullptr);
    set_lunge_clock_source(nullptr);
    sprite::hd_subframe_phase = 0.0f;
  }

  CEntityRenderState& state() { return game.current_object; }

  // Body sheets of every direction of a sprite motion, logging to `drawn`.
  void add_bodies(int motion) {
    // Sprite numbers count directions from 0 and the state counts them from 1, hence the d - 1.
    for (int d = 1; d <= 8; ++d) {
      game.sprites.set(static_cast<std::uint64_t>(body_base(motion) + d - 1),
                       new TraceSprite(d, &drawn));
    }
  }

  // Draws under the override: the faded copies.
  std::vector<std::pair<int, Seen>> copies() const {
    std::vector<std::pair<int, Seen>> out;
    for (const auto& entry : drawn) {
      if (entry.second.override_active) out.push_back(entry);
    }
    return out;
  }

  // Passes false for both ghost flags. With running false the call still draws and expires
  // snapshots but takes no new one.
  void run_frame(int x, int y, bool running = true) {
    draw_run_afterimages(game, state(), x, y, kTileX, kTileY, false, false, running);
  }

  // Looks up with find, since operator[] would create the entry whose absence some tests check.
  // The pointer is good until the entry is erased.
  const RunAfterimageState* run_entry(std::uint16_t id = kId) {
    const auto it = run_afterimage_registry().find(id);
    return it == run_afterimage_registry().end() ? nullptr : &it->second;
  }

  // A snapshot taken at `taken` at screen point (x, y) with camera 0.
  void take_snapshot_at(int x, int y, std::int64_t taken) {
    // The first frame, 30 ms earlier and 32 pixels to the left, only sets the starting point; the
    // second covers exactly 32 pixels and takes the snapshot. The object must have no recent
    // entry, or the first step would count as distance too.
    clock_ms = taken - 30;
    run_frame(x - 32, y);
    clock_ms = taken;
    run_frame(x, y);
    const RunAfterimageState* entry = run_entry(state().object_id);
    // A failed ASSERT leaves this helper but not the calling test.
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->snapshots.size(), 1u);
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // Built from the address of game, so it has to be declared after it.
  Screen_OnGame screen;
  // Some tests expect absolute times counted from this start, such as 50200 for a snapshot, so
  // changing it changes their numbers.
  std::int64_t clock_ms = 50000;
  std::int64_t lunge_ms = 900000;
  std::vector<std::pair<int, Seen>> drawn;
};

// ---- run afterimages

TEST_F(MotionTrails, RunnerLeavesASnapshotEveryThirtyTwoPixelsInWorldPixels) {
  // A camera away from 0 tells world from screen points: screen x 332 has to be stored as 1332.
  game.camera.x = 1000;
  game.camera.y = 500;
  // 8 pixels a frame: the fifth frame has covered 32.
  for (int i = 0; i < 9; ++i) {
    // The clock moves before each frame, so the fifth frame runs at 50000 + 5 * 16 = 50080, the
    // time expected for the first snapshot.
    clock_ms += 16;
    run_frame(300 + 8 * i, 200);
  }
  const RunAfterimageState* entry = run_entry();
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->snapshots.size(), 2u);
  EXPECT_FLOAT_EQ(entry->snapshots[0].x, 1000 + 300 + 32);
  EXPECT_FLOAT_EQ(entry->snapshots[0].y, 500 + 200);
  EXPECT_EQ(entry->snapshots[0].time_ms, 50000u + 16 * 5);
  EXPECT_FLOAT_EQ(entry->snapshots[1].x, 1000 + 300 + 64);
  EXPECT_EQ(entry->snapshots[0].direction, 3);

  // A stopped drawing takes none; a diagonal step counts its length.
  run_frame(500, 200, false);
  EXPECT_EQ(run_entry()->snapshots.size(), 2u);
  // From the last snapshot at screen (364, 200) this is 23 pixels each way. Neither axis reaches
  // 32, but the length, the root of 1058, does.
  run_frame(300 + 64 + 23, 200 + 23);  // 32.5 pixels
  EXPECT_EQ(run_entry()->snapshots.size(), 3u);
}

TEST_F(MotionTrails, AtMostFourteenSnapshotsKeepTheNewest) {
  // Frame 0 only starts the distance, so frames 1 to 19 take 19 snapshots. The oldest five go,
  // leaving x from 32 * 6 to 32 * 19. The whole run lasts under 200 ms, so none is lost to age.
  for (int i = 0; i < 20; ++i) {
    clock_ms += 10;
    run_frame(32 * i, 100);
  }
  const RunAfterimageState* entry = run_entry();
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->snapshots.size(), 14u);
  EXPECT_FLOAT_EQ(entry->snapshots.front().x, 32.0f * 6);
  EXPECT_FLOAT_EQ(entry->snapshots.back().x, 32.0f * 19);
}

// The limit itself still counts as the same run: 24 pixels before a pause of 250 ms and 8 after it
// make 32 and give a snapshot, while at 251 ms the 24 are forgotten.
TEST_F(MotionTrails, APauseOfMoreThan250MsStartsTheDistanceAgain) {
  const struct {
    std::int64_t pause;
    bool snapshot_after_pause;
  } cases[] = {{250, true}, {251, false}, {1000, false}};
  for (const auto& c : cases) {
    run_afterimage_registry().clear();
    clock_ms = 50000;
    run_frame(0, 0);
    clock_ms += 16;
    run_frame(24, 0);
    clock_ms += c.pause;
    run_frame(32, 0);
    EXPECT_EQ(run_entry()->snapshots.size(), c.snapshot_after_pause ? 1u : 0u) << c.pause;
    // After a reset the count begins at the first point after the pause.
    clock_ms += 16;
    // After a reset at x = 32 this is 31 pixels, one short; the next frame at 64 completes 32.
    // Without the reset the last snapshot was at 32 as well, so both cases gain exactly one here.
    run_frame(63, 0);
    clock_ms += 16;
    run_frame(64, 0);
    EXPECT_EQ(run_entry()->snapshots.size(), c.snapshot_after_pause ? 2u : 1u) << c.pause;
  }
}

// A copy shows from 90 ms until just before 1500 ms. With t = age / 1500, alpha is 0.6 - 0.3 * t,
// so 750 ms gives 0.45. Dissolve is off up to t = 0.35, which is 525 ms, and then follows (t -
// 0.35) / 0.65 * 1.1 - 0.05, giving about 0.2038 at 750 ms.
TEST_F(MotionTrails, CopiesFadeAndDissolveWithAgeWhereTheyWereTaken) {
  add_bodies(kRunMotion);
  const struct {
    std::int64_t age;
    bool shown;
    float alpha;
    float dissolve;
  } cases[] = {
      {89, false, 0.0f, 0.0f},     {90, true, 0.582f, -1.0f},    {450, true, 0.51f, -1.0f},
      {525, true, 0.495f, -1.0f},  {750, true, 0.45f, 0.203846f}, {1499, true, 0.3002f, 1.04882f},
      {1500, false, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    run_afterimage_registry().clear();
    game.camera.x = 0;
    game.camera.y = 0;
    take_snapshot_at(300, 200, 60000);
    // The camera scrolled; the copy stays on its world point.
    game.camera.x = 40;
    game.camera.y = -8;
    clock_ms = 60000 + c.age;
    drawn.clear();
    // Saved to check that the anchor lock set for the copy does not remain for the sprites drawn
    // after it.
    const render::ViewOptions before = render::view_projection_state().options;
    // Drawn stopped and at another point, so no second snapshot joins in and a copy placed at the
    // figure would show up as (500, 300).
    run_frame(500, 300, false);
    const auto shown = copies();
    EXPECT_EQ(render::view_projection_state().options, before) << c.age;
    if (!c.shown) {
      EXPECT_TRUE(shown.empty()) << c.age;
      continue;
    }
    ASSERT_EQ(shown.size(), 1u) << c.age;
    const Seen& copy = shown[0].second;
    EXPECT_EQ(copy.x, 260) << c.age;
    EXPECT_EQ(copy.y, 208) << c.age;
    EXPECT_NEAR(copy.alpha, c.alpha, 1e-4) << c.age;
    EXPECT_NEAR(copy.dissolve, c.dissolve, 1e-4) << c.age;
    EXPECT_TRUE(copy.options.anchor_locked);
    EXPECT_TRUE(copy.options.depth_refinement);
    EXPECT_FLOAT_EQ(copy.options.anchor_x, 260.0f);
    EXPECT_FLOAT_EQ(copy.options.anchor_y, 208.0f);
  }
  EXPECT_TRUE(run_entry()->snapshots.empty()) << "gone at 1500 ms";
}

TEST_F(MotionTrails, SnapshotsFadeOutAfterTheRunnerStops) {
  add_bodies(kRunMotion);
  for (int i = 0; i < 4; ++i) {
    clock_ms += 100;
    run_frame(32 * i, 0);
  }
  ASSERT_EQ(run_entry()->snapshots.size(), 3u);  // taken at 50200, 50300, 50400
  // Each snapshot lives 1500 ms from its own time: at 51699 the oldest is 1499 ms old and stays,
  // one millisecond later it goes. By 51899 only the one from 50400 is left.
  const struct {
    std::int64_t at;
    std::size_t kept;
  } cases[] = {{51699, 3}, {51700, 2}, {51899, 1}, {51900, 0}, {60000, 0}};
  for (const auto& c : cases) {
    clock_ms = c.at;
    drawn.clear();
    run_frame(96, 0, false);
    EXPECT_EQ(run_entry()->snapshots.size(), c.kept) << c.at;
    // The youngest snapshot is already 1299 ms old at the first check, past the 90 ms wait, so
    // each one kept is also drawn.
    EXPECT_EQ(copies().size(), c.kept) << c.at;
  }
}

TEST_F(MotionTrails, CopiesShowTheSnapshotPoseAndThePoseComesBack) {
  add_bodies(kRunMotion);
  sprite::hd_subframe_phase = 0.25f;
  state().direction = 2;
  state().frame = 5;
  state().motion = 2;
  take_snapshot_at(100, 100, 60000);
  // Every pose value now differs from the snapshot, so a copy drawn from the live state would fail
  // in direction, frame or phase.
  state().direction = 6;
  state().frame = 1;
  state().motion = 0;
  sprite::hd_subframe_phase = 0.75f;
  clock_ms = 60200;
  drawn.clear();
  run_frame(100, 100, false);
  const auto shown = copies();
  ASSERT_FALSE(shown.empty());
  for (const auto& [direction, seen] : shown) {
    EXPECT_EQ(direction, 2);
    EXPECT_EQ(seen.frame, 5);
    EXPECT_FLOAT_EQ(seen.phase, 0.25f);
  }
  // The copies borrow the live state for their pose, so it must hold the figure's own values again
  // when the call returns.
  EXPECT_EQ(state().direction, 6);
  EXPECT_EQ(state().frame, 1);
  EXPECT_EQ(state().motion, 0);
  EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.75f);
}

TEST_F(MotionTrails, EntryGoesWhenDrawnWithoutTheFlagOrAsAGhost) {
  add_bodies(kRunMotion);
  const struct {
    bool flag;
    bool ghost;
    bool red_ghost;
  } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
  for (const auto& c : cases) {
    state().afterimage = 1;
    take_snapshot_at(300, 200, clock_ms + 1000);
    state().afterimage = c.flag ? 1 : 0;
    // At 200 ms the snapshot would be visible, so an empty log comes from the flags and not from
    // its age.
    clock_ms += 200;
    drawn.clear();
    draw_run_afterimages(game, state(), 300, 200, kTileX, kTileY, c.ghost, c.red_ghost, true);
    EXPECT_EQ(run_entry(), nullptr);
    EXPECT_TRUE(drawn.empty());
  }
}

// Pruning needs both more than 64 entries and an entry older than 2000 ms, and happens while a
// running object is drawn.
TEST_F(MotionTrails, RunRegistryDropsStaleEntriesOnlyAboveSixtyFour) {
  const auto fill = [](std::size_t count, std::uint32_t stamp) {
    auto& registry = run_afterimage_registry();
    registry.clear();
    for (std::size_t i = 0; i < count; ++i) {
      registry[static_cast<std::uint16_t>(1000 + i)].last_update_ms = stamp;
    }
  };
  const std::uint32_t now = 50000;
  clock_ms = now;
  // These entries are 5000 ms old yet survive, because the registry holds just 64 when the runner
  // arrives and becomes the 65th.
  fill(64, now - 5000);
  run_frame(0, 0);
  EXPECT_EQ(run_afterimage_registry().size(), 65u) << "64 entries are not pruned";

  fill(65, now - 2001);
  // Exactly 2000 ms old, so it is kept while the 65 entries at 2001 ms go. With the runner's own
  // entry two remain.
  run_afterimage_registry()[2000].last_update_ms = now - 2000;
  run_frame(0, 0);
  EXPECT_EQ(run_afterimage_registry().size(), 2u);
  EXPECT_EQ(run_afterimage_registry().count(2000), 1u);
  EXPECT_NE(run_entry(), nullptr);

  // A stopped drawing neither prunes nor creates.
  fill(70, now - 5000);
  state().object_id = 9;
  run_frame(0, 0, false);
  EXPECT_EQ(run_afterimage_registry().size(), 70u);
}

TEST_F(MotionTrails, MountedRunnerWithoutACapturedPictureKeepsNoSnapshot) {
  // A nonzero kind_a makes the object mounted here. Distance is still tracked, so the entry
  // exists, but four steps of 32 pixels store nothing.
  state().kind_a = 3;
  for (int i = 0; i < 5; ++i) {
    clock_ms += 16;
    run_frame(32 * i, 0);
  }
  ASSERT_NE(run_entry(), nullptr);
  EXPECT_TRUE(run_entry()->snapshots.empty());
}

TEST_F(MotionTrails, AnyObjectIdAndStrayDirectionsAreSafe) {
  add_bodies(kRunMotion);
  for (std::uint16_t id : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{65535}}) {
    // The snapshot is still stored with such a direction, as the helper asserts; it is the drawing
    // that yields nothing, although at 300 ms the copy is old enough to show.
    for (int direction : {0, 9, -1, 127, -128}) {
      run_afterimage_registry().clear();
      state().object_id = id;
      state().direction = static_cast<std::int8_t>(direction);
      take_snapshot_at(300, 200, clock_ms + 1000);
      clock_ms += 300;
      drawn.clear();
      run_frame(300, 200, false);
      EXPECT_TRUE(drawn.empty()) << id << " " << direction;
      EXPECT_EQ(state().direction, direction);
    }
  }
}

// ---- lunge copy

class LungeCopy : public MotionTrails {
 protected:
  // One frame of a lunge with the figure's tile at (x, y). The log is cleared first, so copies()
  // holds the draws of this frame alone.
  void lunge(int frame, std::int64_t at, int x = 300, int y = 200) {
    lunge_ms = at;
    state().frame = static_cast<std::int8_t>(frame);
    drawn.clear();
    EquipmentIndices indices;
    build_player_equipment_indices(indices, state(), 5, false, false);
    game.draw_lunge_afterimage(state(), indices, x, y);
  }
};

// The copy starts with frame 2 and lives 200 ms on the run copy's fade curve, without its 90 ms
// wait. Started at 1100, it is half through at 1200 with alpha 0.45 and gone at 1300.
TEST_F(LungeCopy, StaysOnTheTileItCameFromFor200MsInThePoseBeforeTheLunge) {
  add_bodies(5);
  sprite::hd_subframe_phase = 0.4f;
  lunge(0, 1000);
  EXPECT_TRUE(drawn.empty());
  // Frames 0 and 1 get different phases, so the 0.6 expected on the copy proves that the later of
  // the two poses was kept.
  sprite::hd_subframe_phase = 0.6f;
  lunge(1, 1050);
  EXPECT_TRUE(drawn.empty());
  sprite::hd_subframe_phase = 0.1f;
  const struct {
    int frame;
    std::int64_t at;
    bool shown;
    float alpha;
    float dissolve;
  } cases[] = {
      {2, 1100, true, 0.6f, -1.0f},        {2, 1150, true, 0.525f, -1.0f},
      {3, 1200, true, 0.45f, 0.203846f},   {3, 1299, true, 0.3015f, 1.04154f},
      {3, 1300, false, 0.0f, 0.0f},        {4, 1400, false, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    lunge(c.frame, c.at);
    const auto shown = copies();
    if (!c.shown) {
      EXPECT_TRUE(shown.empty()) << c.at;
      continue;
    }
    ASSERT_EQ(shown.size(), 1u) << c.at;
    const auto& [direction, seen] = shown[0];
    EXPECT_EQ(direction, 3);
    // One tile back from direction 3 is 32 pixels to the left.
    EXPECT_EQ(seen.x, 300 - 32) << c.at;
    EXPECT_EQ(seen.y, 200) << c.at;
    EXPECT_EQ(seen.frame, 1) << "the pose of frame 1";
    EXPECT_FLOAT_EQ(seen.phase, 0.6f);
    EXPECT_NEAR(seen.alpha, c.alpha, 1e-4) << c.at;
    EXPECT_NEAR(seen.dissolve, c.dissolve, 1e-4) << c.at;
    EXPECT_TRUE(seen.options.anchor_locked);
    EXPECT_FLOAT_EQ(seen.options.anchor_x, 268.0f);
    EXPECT_EQ(state().frame, c.frame);
    EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.1f);
  }
}

// With no frame 0 or 1 seen beforehand there is no earlier pose to use, so frame 2 itself is kept
// and still shown while the figure is at frame 3.
TEST_F(LungeCopy, UnarmedLungeKeepsThePoseOfItsFirstFrameShown) {
  add_bodies(5);
  lunge(2, 1000);
  lunge(3, 1020);
  const auto shown = copies();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second.frame, 2);
}

TEST_F(LungeCopy, FollowsItsWorldPointWhileTheCameraScrolls) {
  add_bodies(5);
  lunge(0, 1000);
  lunge(2, 1020);
  game.camera.x = 2;
  game.camera.y = -2;
  // Camera (2, -2) moves the same world point from screen (300, 200) to (298, 202), so this must
  // count as the same tile and not restart the copy. At 20 of 200 ms alpha is 0.6 - 0.3 * 0.1 =
  // 0.57.
  lunge(3, 1040, 298, 202);
  const auto shown = copies();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second.x, 298 - 32);
  EXPECT_EQ(shown[0].second.y, 202);
  EXPECT_NEAR(shown[0].second.alpha, 0.6f - 0.3f * 0.1f, 1e-4) << "the same copy goes on";
}

TEST_F(LungeCopy, StartsAgainElsewhereOrAfterAPause) {
  add_bodies(5);
  lunge(0, 1000);
  lunge(2, 1050);
  ASSERT_EQ(copies().size(), 1u);
  // A new tile: the copy starts with the lunge from there.
  lunge(2, 1100, 340, 200);
  ASSERT_EQ(copies().size(), 1u);
  EXPECT_EQ(copies()[0].second.x, 308);
  EXPECT_NEAR(copies()[0].second.alpha, 0.6f, 1e-4);
  EXPECT_EQ(copies()[0].second.frame, 2) << "the earlier pose was forgotten";
  // Long after, on the same tile: started again too.
  lunge(2, 2700, 340, 200);
  ASSERT_EQ(copies().size(), 1u);
  EXPECT_NEAR(copies()[0].second.alpha, 0.6f, 1e-4);
}

TEST_F(LungeCopy, WorldDirectionUndoesTheCameraTurn) {
  for (int turn = 0; turn < 8; ++turn) {
    // Models a camera turned by some eighths. The second argument of the tested function is how
    // world direction 1 appears, which is enough to find the turn and take it off again.
    const auto shown_as = [turn](int d) { return (d - 1 + turn) % 8 + 1; };
    for (int d = 1; d <= 8; ++d) {
      EXPECT_EQ(world_direction_of(shown_as(d), shown_as(1)), d) << turn << "/" << d;
    }
  }
  // A direction outside 1 to 8 comes back unchanged, so later checks can still recognise it.
  for (int stray : {0, 9, -1, 100}) EXPECT_EQ(world_direction_of(stray, 3), stray);
  // A stray camera answer still gives a direction in 1..8.
  EXPECT_EQ(world_direction_of(3, 13), 7);
  EXPECT_EQ(world_direction_of(3, -5), 1);
}

TEST_F(LungeCopy, StrayDirectionsHaveNoStepBack) {
  add_bodies(5);
  for (int direction : {0, 9, -1, 127}) {
    lunge_afterimage_registry().clear();
    state().direction = static_cast<std::int8_t>(direction);
    lunge(0, 1000);
    lunge(2, 1020);
    EXPECT_TRUE(drawn.empty()) << direction;
    const auto& entry = lunge_afterimage_registry().at(kId);
    // The entry keeps the figure's own point, with no tile step applied, and nothing is drawn from
    // it.
    EXPECT_FLOAT_EQ(entry.x, 300.0f) << direction;
    EXPECT_FLOAT_EQ(entry.y, 200.0f) << direction;
  }
}

TEST_F(LungeCopy, RegistryDropsStaleEntriesOnlyAboveSixtyFour) {
  const auto fill = [](std::size_t count, std::uint32_t stamp) {
    auto& registry = lunge_afterimage_registry();
    registry.clear();
    for (std::size_t i = 0; i < count; ++i) {
      registry[static_cast<std::uint16_t>(1000 + i)].last_ms = stamp;
    }
  };
  fill(64, 1000);
  // Frame 0 draws no copy but still makes an entry for its pose, so it is enough to set off the
  // pruning.
  lunge(0, 9000);
  EXPECT_EQ(lunge_afterimage_registry().size(), 65u);
  fill(65, 9000 - 2001);
  // At 2000 ms this one is on the limit and stays beside the lunging object's entry; the 65 at
  // 2001 ms are dropped.
  lunge_afterimage_registry()[5].last_ms = 9000 - 2000;
  lunge(0, 9000);
  EXPECT_EQ(lunge_afterimage_registry().size(), 2u);
  EXPECT_EQ(lunge_afterimage_registry().count(5), 1u);
}

// ---- blink trail

class BlinkCopies : public MotionTrails {
 protected:
  void SetUp() override {
    MotionTrails::SetUp();
    player = std::make_unique<CPlayer>();
    player->name = "Walker";
    game.player = player.get();
    game.sprites.set(static_cast<std::uint64_t>(body_base(0) + 2), body = new RecordingSprite());
  }

  // Sets up a jump whose landing has not been noticed yet: a blink_landing_x of -1 means none, and
  // the next trail drawing compares the player's tile with the start to take it.
  void blink(int from_x, int from_y, int to_x, int to_y) {
    game.blink_start_x = static_cast<std::int16_t>(from_x);
    game.blink_start_y = static_cast<std::int16_t>(from_y);
    game.blink_landing_x = -1;
    game.blink_ms = static_cast<std::uint32_t>(clock_ms);
    player->x = static_cast<std::int16_t>(to_x);
    player->y = static_cast<std::int16_t>(to_y);
  }

  // The body is cleared first, so its draws are those of one trail call. The figure itself is not
  // drawn here, so each draw is a copy.
  void trail(bool ghost = false) {
    body->clear();
    EquipmentIndices indices;
    build_player_equipment_indices(indices, state(), 0, true, true);
    PlayerMotionDrawer(screen).draw_blink_trail(state(), indices, 300, 200, ghost);
  }

  std::unique_ptr<CPlayer> player;
  RecordingSprite* body = nullptr;
};

// Four tiles are 128 pixels, split into eight steps of 16, and the seven inner points get a copy.
// The figure's point still includes its slide, so the offset is taken off: at time 0 copy 1 stands
// at 300 - 16 + 128 = 412. The slide eases out with a cube over 385 ms.
TEST_F(BlinkCopies, SevenCopiesBetweenTheTilesFadeOutOver700Ms) {
  blink(10, 10, 14, 10);
  state().frame = 4;
  const struct {
    std::int64_t elapsed;
    int offset_x;  // the blink trail offset at that time
  } cases[] = {{0, -128}, {100, static_cast<int>(-128 * (285.0 / 385) * (285.0 / 385) *
                                                 (285.0 / 385))},
               {400, 0}, {600, 0}};
  const std::int64_t landed = clock_ms;
  // The first call records the landing and starts the time from it, so the cases measure from this
  // clock value.
  trail();  // takes the landing now
  ASSERT_EQ(game.blink_landing_x, 14);
  for (const auto& c : cases) {
    clock_ms = landed + c.elapsed;
    trail();
    ASSERT_EQ(body->draws().size(), 7u) << c.elapsed;
    const float fade = (1.0f - static_cast<float>(c.elapsed) / 700.0f) * 0.9f;
    for (int i = 1; i <= 7; ++i) {
      const auto& d = body->draws()[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(d.x, 300 - 16 * i - c.offset_x) << c.elapsed << " copy " << i;
      EXPECT_EQ(d.y, 200) << c.elapsed;
      EXPECT_EQ(d.frame, 4);
      EXPECT_NEAR(d.params.alpha, (1.0f - 0.45f * i / 8.0f) * fade, 1e-5) << c.elapsed;
    }
  }
  EXPECT_EQ(game.blink_start_x, 10);
  clock_ms = landed + 700;
  trail();
  EXPECT_TRUE(body->draws().empty());
  EXPECT_EQ(game.blink_start_x, -1) << "the trail ended";
}

TEST_F(BlinkCopies, FaintCopiesAreSkipped) {
  blink(10, 10, 14, 10);
  const std::int64_t landed = clock_ms;
  trail();
  // The fade is 20 / 700 * 0.9, about 0.0257. Copies 1 to 3 stay above 0.02 and copy 4 falls just
  // short at 0.0199, so three are drawn.
  clock_ms = landed + 680;  // the farther copies fall below 0.02
  trail();
  const float fade = (20.0f / 700.0f) * 0.9f;
  std::size_t expected = 0;
  for (int i = 1; i <= 7; ++i) {
    if ((1.0f - 0.45f * i / 8.0f) * fade > 0.02f) ++expected;
  }
  ASSERT_GT(expected, 0u);
  // These bounds make sure the chosen time really splits the copies; with all or none expected the
  // test would say nothing about the threshold.
  ASSERT_LT(expected, 7u);
  EXPECT_EQ(body->draws().size(), expected);
}

TEST_F(BlinkCopies, DrawnUnanchoredAndAsGhostsWhenGhosted) {
  blink(10, 12, 10, 10);
  const render::SpriteDrawState saved = render::save_sprite_draw_state();
  render::SpriteDrawState anchored = saved;
  // An anchor left over from another drawing is set on purpose: the trail has to draw with default
  // options and then put this anchor back.
  anchored.options.anchor_locked = true;
  anchored.options.anchor_x = 55.0f;
  render::restore_sprite_draw_state(anchored);
  auto* probe = new TraceSprite(3, &drawn);
  // The probe takes the sheet's place, so the trail is called directly here; trail() works on
  // body.
  game.sprites.set(static_cast<std::uint64_t>(body_base(0) + 2), probe);
  EquipmentIndices indices;
  build_player_equipment_indices(indices, state(), 0, true, true);
  PlayerMotionDrawer(screen).draw_blink_trail(state(), indices, 300, 200, true);
  ASSERT_EQ(drawn.size(), 7u);
  for (int i = 1; i <= 7; ++i) {
    const Seen& seen = drawn[static_cast<std::size_t>(i - 1)].second;
    EXPECT_EQ(seen.options, render::ViewOptions{});
    // Towards the start tile below, less the offset of the figure itself.
    EXPECT_EQ(seen.x, 300);
    // The start lies two tiles down, so the copies step 64 / 8 = 8 pixels, and at time 0 the
    // figure's own slide of 64 is taken off.
    EXPECT_EQ(seen.y, 200 + 8 * i - 64);
    const sprite::SpriteDrawParams ghost =
        make_ghost_draw_params((1.0f - 0.45f * i / 8.0f) * 0.9f);
    EXPECT_NEAR(seen.caller.alpha, ghost.alpha, 1e-5);
    EXPECT_EQ(seen.caller.tint, ghost.tint);
    EXPECT_EQ(seen.caller.tint_g, ghost.tint_g);
    EXPECT_EQ(seen.caller.blend_mode, ghost.blend_mode);
    EXPECT_EQ(seen.caller.no_depth_list, ghost.no_depth_list);
  }
  EXPECT_EQ(render::view_projection_state().options, anchored.options);
  render::restore_sprite_draw_state(saved);
}

TEST_F(BlinkCopies, NothingWithoutAJumpOfTheLocalPlayer) {
  // Landing on the start tile: no landing is ever taken.
  blink(10, 10, 10, 10);
  // Start and present tile are equal, so the jump counts as not landed yet and the record stays
  // open.
  trail();
  EXPECT_TRUE(body->draws().empty());
  EXPECT_EQ(game.blink_landing_x, -1);
  // A landing recorded on the start tile draws nothing either.
  game.blink_landing_x = 10;
  game.blink_landing_y = 10;
  trail();
  EXPECT_TRUE(body->draws().empty());
  // Another player's drawing leaves the record alone.
  blink(10, 10, 14, 10);
  // Only the name differs now. The landing must stay untaken, since another figure's drawing would
  // otherwise start the local player's trail.
  std::strcpy(state().name.data(), "Other");
  trail();
  EXPECT_TRUE(body->draws().empty());
  EXPECT_EQ(game.blink_landing_x, -1);
  // No blink at all.
  std::strcpy(state().name.data(), "Walker");
  game.blink_start_x = -1;
  trail();
  EXPECT_TRUE(body->draws().empty());
}

TEST_F(BlinkCopies, StrayDirectionsAndFramesDrawNothing) {
  // Directions outside 1 to 8 and frames below 0 or from 16 up; each case sets up a new jump, so
  // the earlier one cannot explain an empty result.
  const struct {
    int direction;
    int frame;
  } cases[] = {{0, 0}, {9, 0}, {-1, 0}, {127, 0}, {3, -1}, {3, 16}, {3, 127}};
  for (const auto& c : cases) {
    blink(10, 10, 14, 10);
    state().direction = static_cast<std::int8_t>(c.direction);
    state().frame = static_cast<std::int8_t>(c.frame);
    trail();
    EXPECT_TRUE(body->draws().empty()) << c.direction << " " << c.frame;
  }
}

// ---- the player drawings call the trails

class TrailsInPlayerDrawings : public BlinkCopies {
 protected:
  // Copies faded below full alpha, the figure's shadow aside.
  static std::size_t faded(const RecordingSprite& sheet) {
    // Shadows are left out because they may be translucent without being copies.
    std::size_t n = 0;
    for (const auto& d : sheet.draws()) {
      if (!d.params.shadow && d.params.alpha < 1.0f) ++n;
    }
    return n;
  }

  void draw(int code, int x = 300, int y = 200) {
    screen.draw_object_for_motion(code, kTileX, kTileY, x, y, false,
                                  static_cast<std::uint32_t>(clock_ms));
  }
};

// Codes 0 and 2 draw the trail and 1, 3 and 8 do not. Both body sheets are counted because the two
// codes draw the figure with different motions.
TEST_F(TrailsInPlayerDrawings, StopAndRunDrawTheBlinkTrail) {
  const struct {
    int code;
    bool trail;
  } cases[] = {{0, true}, {2, true}, {1, false}, {3, false}, {8, false}};
  auto* run_body = new RecordingSprite();
  game.sprites.set(static_cast<std::uint64_t>(body_base(kRunMotion) + 2), run_body);
  for (const auto& c : cases) {
    blink(10, 10, 14, 10);
    // The landing is filled in by hand, so each code meets the same finished jump and no earlier
    // drawing is needed.
    game.blink_landing_x = 14;
    game.blink_landing_y = 10;
    // 400 ms is past the 385 ms slide but within the 700 ms fade, and the faintest copy is still
    // far above 0.02.
    clock_ms += 400;  // past the slide of the figure itself
    state().direction = 3;
    state().frame = 0;
    body->clear();
    run_body->clear();
    draw(c.code);
    EXPECT_EQ(faded(*body) + faded(*run_body), c.trail ? 7u : 0u) << c.code;
  }
}

TEST_F(TrailsInPlayerDrawings, RunningLeavesCopiesThatStopAndMoveStillShow) {
  add_bodies(kRunMotion);
  for (int i = 0; i < 3; ++i) {
    clock_ms += 50;
    state().direction = 3;
    draw(2, 300 + 32 * i);
  }
  ASSERT_NE(run_entry(), nullptr);
  EXPECT_EQ(run_entry()->snapshots.size(), 2u);
  for (int code : {0, 1}) {
    // The younger snapshot is then 100 ms old, past the 90 ms wait, so both must show at the first
    // code already.
    clock_ms += 100;
    state().direction = 3;
    state().frame = 0;
    drawn.clear();
    draw(code, 400);
    EXPECT_EQ(copies().size(), 2u) << code;
    EXPECT_EQ(run_entry()->snapshots.size(), 2u) << code;
  }
  // Any other action neither draws nor forgets them.
  state().direction = 3;
  drawn.clear();
  draw(3, 400);
  EXPECT_TRUE(copies().empty());
  // The entry outlives an action that does not draw it, so its copies can show again if the next
  // drawing comes before they expire.
  EXPECT_NE(run_entry(), nullptr);
}

TEST_F(TrailsInPlayerDrawings, AttackWhileMovingLeavesItsCopyBehindTheTile) {
  add_bodies(5);
  // The same three frames run on foot and mounted; only the figure on foot leaves a copy.
  const struct {
    int mount;
    bool shown;
  } cases[] = {{0, true}, {3, false}};
  for (const auto& c : cases) {
    lunge_afterimage_registry().clear();
    state().kind_a = static_cast<std::uint8_t>(c.mount);
    // Frame 1 supplies the pose and frame 2 starts the copy, so the log of the last pass holds it
    // at its first moment.
    for (int frame : {0, 1, 2}) {
      lunge_ms += 30;
      state().direction = 3;
      state().frame = static_cast<std::int8_t>(frame);
      drawn.clear();
      draw(8);
    }
    const auto shown = copies();
    ASSERT_EQ(shown.size(), c.shown ? 1u : 0u) << c.mount;
    if (!c.shown) continue;
    EXPECT_EQ(shown[0].second.x, 300 - 32) << "the tile point, not the lunge point";
    EXPECT_EQ(shown[0].second.y, 200);
    EXPECT_EQ(shown[0].second.frame, 1);
  }
}

}  // namespace
