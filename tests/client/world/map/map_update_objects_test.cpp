// update_objects: animations advanced on the frame clock with the sounds and
// effects of the frames reached, ground things on the 100 ms tick, corpse
// fades, forgotten dying monsters and the result the game screen reads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/core/loading/npc_tables.h"
#include "client/effects/character/mount_sounds.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/media/audio_manager.h"
#include "client/world/map/map_frame_hooks.h"
#include "tests/client/world/map/map_move_fixture.h"
#include "tests/support/mount_file.h"
#include "tests/support/rand_script.h"
#include "tests/support/temp_dir.h"

namespace qm::test {
namespace {

// Window offset the camera below centres the view on.
constexpr int kCentre = 40;
// Puts the view's top left corner 12 cells west and 9 north of the centre cell. With the pivot
// column at 100 that is 3200 + 28 * 32 = 4096, against 4480 for the centre cell.
constexpr std::int16_t kCamX = 32 * kPivotX + (kCentre - 12) * 32;
constexpr std::int16_t kCamY = 32 * kPivotY + (kCentre - 9) * 32;

struct Sound {
  int category;
  int id;
  bool operator==(const Sound& o) const { return category == o.category && id == o.id; }
};

// googletest finds this through the argument's namespace and prints readable pairs when a
// comparison of sounds fails.
void PrintTo(const Sound& s, std::ostream* os) { *os << "(" << s.category << ", " << s.id << ")"; }

// A test puts an object on a cell one step before the frame it wants, moves the clock until that
// frame is due and runs the update. It then reads the sounds and effects that came out. Sound
// requests and weather live in singletons, so they are cleared both before and after each test.
class MapUpdateObjectsTest : public MapMoveTest {
 protected:
  MapUpdateObjectsTest() {
    AudioManager::instance().clear_sound_requests();
    game.effects->clear();
    WeatherFx::instance().set_kind(0);
    // Starts the 100 ms tick of the ground things at the present time, so the first tick comes
    // after the test's own wait.
    map->tick_ms = static_cast<std::uint32_t>(now);
    // This field is static and would otherwise carry a time over from the test before.
    CMapData::last_change_ms = 0;
    // The server's last object block around the view.
    game.m_view_origin_x = static_cast<std::int16_t>(kPivotX + kCentre - 12);
    game.m_view_origin_y = static_cast<std::int16_t>(kPivotY + kCentre - 9);
  }
  ~MapUpdateObjectsTest() override {
    AudioManager::instance().clear_sound_requests();
    WeatherFx::instance().set_kind(0);
  }

  int run(const std::string& local = "hero") { return map->update_objects(local, kCamX, kCamY); }

  // A living object at window offsets with its animation one step before
  // `frame`, not looping; monsters get a 100 ms frame for the action.
  MapCell& put(int dx, int dy, int type, int action, int frame, std::uint16_t id = 10001,
               std::int16_t max_frame = 12, const std::string& name = "mob") {
    MapCell& c = *map->cell_at_offset(dx, dy);
    c.object_id = id;
    c.object_type = static_cast<std::int16_t>(type);
    c.name = name;
    // Types above 6 read their timing from this table, so the entry must be there before the
    // update. Types up to 6 take theirs from player_action_timing, which is why a player is not
    // given one.
    if (type > 6) map->action_timing[type][action] = ActionTiming{max_frame, 100};
    c.animation.set(static_cast<std::uint8_t>(action), 3, max_frame, 100, 0,
                    static_cast<std::uint8_t>(frame - 1));
    // The step counts from now, so a test decides by its own wait how late the frame is.
    c.animation.last_step_ms = static_cast<std::uint32_t>(now);
    return c;
  }

  // The frame time of the cell's action, as the update computes it.
  int frame_time(const MapCell& c) const {
    if (c.object_type <= 6) return player_action_timing(c.animation.action).frame_ms;
    return map->action_timing[c.object_type][c.animation.action].frame_ms;
  }

  // Moves the clock just far enough for one frame and runs the update.
  int one_frame(const MapCell& c, const std::string& local = "hero") {
    // One millisecond past the frame time makes the next frame due without being late enough to
    // skip one.
    at(now + frame_time(c) + 1);
    return run(local);
  }

  std::vector<Sound> sounds() const {
    std::vector<Sound> out;
    for (const SoundRequest& r : AudioManager::instance().sound_requests())
      out.push_back({r.category, r.sound_id});
    return out;
  }

  // Returns copies in slot order, so a test can clear the manager and still look at what was
  // added. Free slots are left out.
  std::vector<CEffect> effects() const {
    std::vector<CEffect> out;
    for (int i = 0; i < EffectManager::kSlots; ++i) {
      if (const CEffect* e = game.effects->slot(i)) out.push_back(*e);
    }
    return out;
  }

  std::vector<int> effect_types() const {
    std::vector<int> out;
    for (const auto& e : effects()) out.push_back(e.type);
    return out;
  }

};

// Each row starts one frame early and lets the update reach the named frame. The last row shows
// that a sound belongs to its own frame: type 10 is heard at frame 1 of action 1 and is silent at
// frame 2.
TEST_F(MapUpdateObjectsTest, SoundTableRowsPlayAtTheirFrames) {
  struct Case {
    int type;
    int action;
    int frame;
    std::vector<Sound> expected;
  };
  const Case cases[] = {
      {10, 1, 1, {{1, 1}}},    {10, 3, 1, {{1, 2}}},    {10, 6, 5, {{1, 3}}},
      {10, 7, 2, {{1, 3}}},    {10, 10, 5, {{1, 4}}},   {12, 1, 1, {{1, 33}}},
      {65, 6, 5, {{1, 35}}},   {48, 10, 5, {{1, 12}}},  {34, 6, 5, {{1, 2}}},
      {34, 7, 2, {}},          {44, 1, 3, {{0, 8}}},    {46, 1, 5, {{0, 8}}},
      {53, 3, 1, {{2, 46}}},   {54, 3, 1, {{0, 3}}},    {63, 10, 1, {}},
      {66, 10, 1, {{2, 7}}},   {84, 6, 1, {{0, 7}}},    {89, 3, 1, {{1, 155}}},
      {78, 7, 1, {{0, 5}, {1, 101}}},
      // Types the table leaves out walk, swing and die with the defaults.
      {100, 1, 3, {{0, 8}}},   {100, 3, 2, {{0, 2}}},   {100, 10, 5, {{0, 15}}},
      {100, 6, 5, {}},         {10, 1, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " action " << c.action << " frame "
                                    << c.frame);
    AudioManager::instance().clear_sound_requests();
    // Empties the cell, so no animation or corpse from the row before takes part. Column and row
    // are both kCentre, so their order in the index makes no difference here.
    map->cells[static_cast<std::size_t>(kCentre * kObjectWindowSize + kCentre)].reset();
    const MapCell& cell = put(kCentre, kCentre, c.type, c.action, c.frame);
    one_frame(cell);
    EXPECT_EQ(sounds(), c.expected);
  }
}

TEST_F(MapUpdateObjectsTest, SoundsCarryTheCellsDistanceAndPan) {
  const MapCell& cell = put(kCentre + 4, kCentre + 2, 10, 1, 1);
  one_frame(cell);
  const auto& requests = AudioManager::instance().sound_requests();
  ASSERT_EQ(requests.size(), 1u);
  // The cell lies 4 columns and 2 rows from the centre, and 3 fits their mean, (4 + 2) / 2. The
  // pan is the column offset in percent of the 12 columns to the view's edge, 400 / 12 = 33.
  EXPECT_EQ(requests.front().distance, 3);
  EXPECT_EQ(requests.front().pan, 4 * 100 / 12);
}

TEST_F(MapUpdateObjectsTest, SoundLikeTypePlaysTheOtherTypesSounds) {
  // The alias table is global, so the entry is taken out again below, before other tests can meet
  // it. The frames are those at which type 10 makes its sounds in the table test.
  npc_sound_alias[120] = 10;
  const std::pair<int, int> action_frames[] = {{1, 1}, {3, 1}, {6, 5}, {7, 2}, {10, 5}};
  std::vector<Sound> heard;
  for (const auto& [action, frame] : action_frames) {
    AudioManager::instance().clear_sound_requests();
    map->cells[static_cast<std::size_t>(kCentre * kObjectWindowSize + kCentre)].reset();
    one_frame(put(kCentre, kCentre, 120, action, frame));
    for (const Sound& s : sounds()) heard.push_back(s);
  }
  npc_sound_alias.erase(120);
  const std::vector<Sound> expected{{1, 1}, {1, 2}, {1, 3}, {1, 3}, {1, 4}};
  EXPECT_EQ(heard, expected);
}

TEST_F(MapUpdateObjectsTest, SkippedFrameIsSilent) {
  // 60 ms frames reached 250 ms late: three frames at once, frame 1 skipped.
  MapCell& cell = put(kCentre, kCentre, 10, 1, 1);
  map->action_timing[10][1] = ActionTiming{12, 60};
  at(now + 250);
  run();
  // The object started at frame 0 and landed on frame 3. The sound of frame 1 is dropped rather
  // than played late.
  EXPECT_EQ(cell.animation.frame, 3);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(MapUpdateObjectsTest, MountedPlayerWalksWithoutFootsteps) {
  struct Case {
    std::uint8_t mount;
    std::vector<Sound> expected;
  };
  // Byte 26 of the drawing is the mount. 5 and 24 silence the footstep; 0 is on foot, and 25
  // already counts as on foot again.
  const Case cases[] = {{0, {{0, 8}}}, {5, {}}, {24, {}}, {25, {{0, 8}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mount " << int{c.mount});
    AudioManager::instance().clear_sound_requests();
    map->cells[static_cast<std::size_t>(kCentre * kObjectWindowSize + kCentre)].reset();
    MapCell& cell = put(kCentre, kCentre, 1, 1, 1, 7);
    cell.drawing[26] = c.mount;
    one_frame(cell);
    EXPECT_EQ(sounds(), c.expected);
  }
}

// The rider's frames reach the mount's sounds: the call when the mount under
// a rider already seen changes, none for the first mount seen.
TEST_F(MapUpdateObjectsTest, AChangeOfMountUnderASeenRiderPlaysTheNewMountsCall) {
  TempDir dir;
  const ScopedMountFile file{dir.path() / "mounts",
                             R"({"anims": [1,2,3,4,5,6], "frames": 8, "mounts": [
                                  {"id": 3, "pak": "horse", "sounds": {"mount": "neigh"}},
                                  {"id": 5, "pak": "horse", "sounds": {"mount": "bray"}}]})"};
  ASSERT_TRUE(file.loaded());
  // Forgets riders seen earlier, since the first mount seen under a rider is meant to stay silent.
  MountSounds::clear();
  std::vector<std::string> played;
  MountSounds::set_sink([&](const std::string& name, int, int) { played.push_back(name); });
  MapCell& cell = put(kCentre, kCentre, 1, 0, 1, 7);
  cell.drawing[26] = 3;
  one_frame(cell);
  EXPECT_TRUE(played.empty()) << "a rider new in view";
  cell.drawing[26] = 5;
  // Rewinds the animation, so the next update reaches frame 1 again and the mount is looked at
  // once more.
  cell.animation.frame = 0;
  one_frame(cell);
  EXPECT_EQ(played, std::vector<std::string>{"bray"});
  // Past 24 counts as on foot: getting off calls nothing.
  played.clear();
  cell.drawing[26] = 30;
  cell.animation.frame = 0;
  one_frame(cell);
  EXPECT_TRUE(played.empty());
  // The sink holds a reference to the local played, so it must be taken out before this function
  // returns.
  MountSounds::set_sink({});
  MountSounds::clear();
}

TEST_F(MapUpdateObjectsTest, DryRunWithBonusLeavesSecondDustCloudToTheSide) {
  struct Case {
    const char* name;
    int weather;
    std::uint8_t bonus;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"dry with bonus", 0, 1, {256, 256}},
      {"dry without bonus", 0, 0, {256}},
      {"rain with bonus", 2, 1, {32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.effects->clear();
    WeatherFx::instance().set_kind(static_cast<std::uint8_t>(c.weather));
    map->cells[static_cast<std::size_t>(kCentre * kObjectWindowSize + kCentre)].reset();
    MapCell& cell = put(kCentre, kCentre, 1, 2, 1, 7);
    // The bonus is byte 26 of the appearance, not the byte 26 of the drawing that holds the mount.
    // In rain it makes no difference: one effect of type 32 comes out instead of the two clouds.
    cell.appearance[26] = c.bonus;
    one_frame(cell);
    EXPECT_EQ(effect_types(), c.expected);
    const auto added = effects();
    if (added.size() == 2) {
      // Direction 3 (east): the drawn point lies 28 px west at frame 1, and
      // the second cloud 5 px north of it.
      const int px = 32 * (kPivotX + kCentre);
      const int py = 32 * (kPivotY + kCentre);
      const PixelOffset start = direction_pixel_offset(3);
      EXPECT_EQ(added[0].src_x, px + start.x * 7 / 8);
      EXPECT_EQ(added[0].src_y, py + start.y * 7 / 8);
      EXPECT_EQ(added[1].src_x, added[0].src_x);
      EXPECT_EQ(added[1].src_y, added[0].src_y - 5);
    }
  }
}

// The wait must be exceeded, not just reached: at 1000 ms the fade is still 255, at 1001 ms it is
// 0. It then rises by one every 150 ms, and the corpse goes one step after the last. For type 10
// that is 1001 + 11 * 150 = 2651 ms after death.
TEST_F(MapUpdateObjectsTest, MonsterCorpseFadesAfterASecondInTenSteps) {
  struct Case {
    int type;
    std::int64_t wait_ms;
    int steps;
  };
  const Case cases[] = {{10, 1000, 10}, {81, 6000, 30}, {31, 6000, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MapCell& cell = *map->cell_at_offset(kCentre, kCentre);
    cell.reset();
    cell.corpse_id = 10005;
    cell.corpse_type = static_cast<std::int16_t>(c.type);
    // 255 means the fade has not begun. It is not the end of the count, which runs from 0 to 10 or
    // 30.
    cell.corpse_fade = 255;
    cell.corpse_time_ms = static_cast<std::uint32_t>(now);
    at(now + c.wait_ms);
    run();
    EXPECT_EQ(cell.corpse_fade, 255);
    at(now + 1);
    run();
    EXPECT_EQ(cell.corpse_fade, 0);
    for (int step = 1; step <= c.steps; ++step) {
      at(now + 149);
      run();
      EXPECT_EQ(cell.corpse_fade, step - 1);
      at(now + 1);
      run();
      EXPECT_EQ(cell.corpse_fade, step);
      EXPECT_EQ(cell.corpse_type, c.type);
    }
    at(now + 150);
    run();
    EXPECT_EQ(cell.corpse_type, 0);
    EXPECT_EQ(cell.corpse_id, 0);
  }
}

// Type 3 is a player type, and such a corpse does not start to fade even after a minute.
TEST_F(MapUpdateObjectsTest, PlayerCorpseStays) {
  MapCell& cell = *map->cell_at_offset(kCentre, kCentre);
  cell.corpse_id = 7;
  cell.corpse_type = 3;
  cell.corpse_time_ms = static_cast<std::uint32_t>(now);
  at(now + 60000);
  run();
  EXPECT_EQ(cell.corpse_fade, 255);
  EXPECT_EQ(cell.corpse_type, 3);
}

// Three things must hold together: more than 3000 ms since the death, no mention of the object
// after it, and an animation other than dying. Each of the last three rows breaks one of them, and
// the monster stays.
TEST_F(MapUpdateObjectsTest, ForgottenDyingMonsterIsRemoved) {
  struct Case {
    const char* name;
    std::int64_t since_death;
    std::int64_t seen_after_death;
    int action;
    bool removed;
  };
  const Case cases[] = {
      {"silent for over 3 s", 3001, -5, 0, true},
      {"exactly 3 s", 3000, -5, 0, false},
      {"mentioned after its death", 3001, 10, 0, false},
      {"still dying", 3001, -5, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapCell& cell = *map->cell_at_offset(kCentre, kCentre);
    cell.reset();
    const std::int64_t died = now;
    // 200 frames of 100 ms cannot play out within the 3 s waited. A dying animation that ended
    // would turn the monster into a corpse and empty the living part for another reason.
    put(kCentre, kCentre, 10, c.action, 1, 10001, 200);
    map->x_by_id[10001] = kPivotX + kCentre;
    map->y_by_id[10001] = kPivotY + kCentre;
    map->death_ms[10001] = static_cast<std::int32_t>(died);
    map->last_seen_ms[10001] = static_cast<std::int32_t>(died + c.seen_after_death);
    at(died + c.since_death);
    run();
    EXPECT_EQ(cell.object_type == 0, c.removed);
    EXPECT_EQ(map->death_ms[10001] == 0, c.removed);
    EXPECT_EQ(map->x_by_id[10001] == 0, c.removed);
  }
  // The log is shared by the four cases, so one line in total means that the three monsters kept
  // were not reported.
  EXPECT_EQ(log.count_in("network.log", "[GHOST-DEAD] obj=10001 type=10 en (140,240): murio hace "
                                        "3001 ms y seguia parado, se saca"),
            1u);
}

// The four numbers are offset x, offset y, speed x and speed y. Speed changes first and the offset
// follows: from offset 5 and speed 0 the speed becomes -1 and the offset 4. In the second case -3
// is first steered to -2, and since that move would come too close to the shore, it turns into 2
// and the offset stays -10.
TEST_F(MapUpdateObjectsTest, FishSteersTowardTheCentreAndTurnsAtTheShore) {
  map->map_size_x = kMapGridSize;
  map->map_size_y = kMapGridSize;
  const int tx = kPivotX + kCentre;
  const int ty = kPivotY + kCentre;
  map->tile_at(tx, ty)->tile_sprite = 19;
  map->tile_at(tx, ty)->tile_frame = 20;
  struct Case {
    std::array<std::int8_t, 4> drift;
    std::array<std::int8_t, 4> expected;
  };
  const Case cases[] = {
      // Speed 0 at offset (5, 0): one step west, still inside the water.
      {{5, 0, 0, 0}, {4, 0, -1, 0}},
      // Heading west with the shore 8 pixels beyond the move: turns back.
      {{-10, 0, -3, 0}, {-10, 0, 2, 0}},
      // Far off in y: only the vertical speed steers.
      {{1, 8, 0, 0}, {1, 7, 0, -1}},
  };
  // A fixed answer for the random rolls keeps chance out of the drift.
  RandScript no_ripple({}, 1);
  for (const Case& c : cases) {
    MapCell& cell = *map->cell_at_offset(kCentre, kCentre);
    cell.reset();
    cell.ground_object_kind = 2;
    cell.ground_object_drift = c.drift;
    // The tick needs more than 100 ms, so 101 gives exactly one step per case.
    at(now + 101);
    run();
    EXPECT_EQ(cell.ground_object_drift, c.expected)
        << int{c.drift[0]} << "," << int{c.drift[1]} << " speed " << int{c.drift[2]} << ","
        << int{c.drift[3]};
  }
}

// Both kinds last eight ticks. On the eighth, kind 10 becomes kind 11 with a random frame from 0
// to 7, here 13 mod 8 = 5, and kind 12 disappears.
TEST_F(MapUpdateObjectsTest, GroundObjectKindsOnTheTick) {
  MapCell& sprout = *map->cell_at_offset(kCentre, kCentre);
  sprout.ground_object_kind = 10;
  MapCell& fading = *map->cell_at_offset(kCentre + 1, kCentre);
  fading.ground_object_kind = 12;
  RandScript frames({}, 13);  // 13 mod 8 = 5
  for (int tick = 1; tick <= 7; ++tick) {
    at(now + 101);
    run();
  }
  EXPECT_EQ(sprout.ground_object_kind, 10);
  EXPECT_EQ(fading.ground_object_kind, 12);
  // A frame shorter than the tick does not move the ground things.
  at(now + 100);
  run();
  EXPECT_EQ(sprout.ground_object_frame, 7);
  // Together with the 100 ms before, this makes 101 ms since the last tick. The short update did
  // not restart the wait.
  at(now + 1);
  run();
  EXPECT_EQ(sprout.ground_object_kind, 11);
  EXPECT_EQ(sprout.ground_object_frame, 5);
  EXPECT_EQ(fading.ground_object_kind, 0);
}

TEST_F(MapUpdateObjectsTest, BurningGroundObjectStampsTheFireAndLeavesItsFlamesToThe3dEffects) {
  namespace fx = qm::shared::effects;
  fx::world_fx_state() = fx::WorldFxState{};
  auto clock = std::chrono::steady_clock::now();
  fx::set_effect_clock_source([&clock] { return clock; });
  // The first reading has to be 0, because the fire times of 400 and 800 below are counted from
  // it.
  ASSERT_EQ(fx::get_time_ms(), 0);
  MapCell& fire = *map->cell_at_offset(kCentre, kCentre);
  fire.ground_object_kind = 13;
  RandScript rand({0});
  for (const bool in_3d : {false, true}) {
    game.effects->clear();
    fx::world_fx_state().effects_in_3d = in_3d;
    // Both rounds start from step 5, so the one tick that follows reaches step 6, where the flames
    // are made.
    fire.ground_object_frame = 5;
    clock += std::chrono::milliseconds(400);
    at(now + 101);
    run();
    EXPECT_EQ(fire.ground_object_frame, 6);
    // The sixth step's flames are flat sprites only while the effects are flat.
    EXPECT_EQ(effect_types(), in_3d ? std::vector<int>{} : (std::vector<int>{65, 67})) << in_3d;
    // The fire's time is stamped in both modes. The 3D effects rely on no sprite here, just on the
    // stamp: 400 after the first round and 800 after the second.
    EXPECT_EQ(fx::world_fx_state().fire_activity_ms, in_3d ? 800u : 400u);
  }
  // The clock source refers to the local variable clock, so it is taken out before that variable
  // is gone.
  fx::set_effect_clock_source({});
  fx::world_fx_state() = fx::WorldFxState{};
}

TEST_F(MapUpdateObjectsTest, ResultsForTheLocalPlayer) {
  // The update knows the local player by name, not by id: once the cell is renamed below, its
  // frames no longer give 1 or 2.
  MapCell& hero = put(kCentre, kCentre, 1, 0, 1, 7, 14, "hero");
  // Its frame advances: 1.
  EXPECT_EQ(one_frame(hero), 1);
  // Nothing due, under 40 ms since the last change: 0.
  at(now + 10);
  EXPECT_EQ(run(), 0);
  // Nothing for more than 40 ms: -1.
  at(now + 45);
  EXPECT_EQ(run(), -1);
  // The stand animation plays out: 2, and it starts over.
  hero.animation.frame = 14;
  // The last frame was reached by hand, so the step time is set as well; the next frame is then
  // due on time and runs past the end.
  hero.animation.last_step_ms = static_cast<std::uint32_t>(now);
  EXPECT_EQ(one_frame(hero), 2);
  EXPECT_EQ(hero.animation.action, 0);
  EXPECT_EQ(hero.animation.frame, 0);
  EXPECT_EQ(hero.animation.finished, 0);
  // Another object's frame is only a change: -1.
  hero.name = "someone";
  EXPECT_EQ(one_frame(hero), -1);
}

TEST_F(MapUpdateObjectsTest, LocalStepLagIsTheLateness) {
  MapCell& hero = put(kCentre, kCentre, 1, 1, 1, 7, 7, "hero");
  // Two clocks are at work. The animation last stepped at the present time, so 80 ms is enough for
  // a 67 ms frame, but the lag is measured from this separate field, set 30 ms further back.
  map->local_step_ms = static_cast<std::uint32_t>(now - 30);
  at(now + 80);
  run();
  // 110 ms since the last step against 67 ms frames.
  EXPECT_EQ(map->local_step_lag_ms, 110 - 67);
  EXPECT_EQ(map->local_step_ms, static_cast<std::uint32_t>(now));
  (void)hero;
}

TEST_F(MapUpdateObjectsTest, DyingMonsterBecomesItsCorpse) {
  // The animation stands on frame 4 of 4, so the next step runs past the end and completes the
  // death.
  MapCell& cell = put(kCentre, kCentre, 10, 10, 5, 10001, 4);
  cell.text_slot = 9;
  map->x_by_id[10001] = kPivotX + kCentre;
  map->y_by_id[10001] = kPivotY + kCentre;
  one_frame(cell);
  EXPECT_EQ(cell.object_type, 0);
  EXPECT_EQ(cell.corpse_type, 10);
  EXPECT_EQ(cell.corpse_id, 10001);
  EXPECT_EQ(cell.corpse_name, "mob");
  EXPECT_EQ(cell.corpse_text_slot, 9);
  EXPECT_EQ(cell.corpse_fade, 255);
  EXPECT_EQ(cell.corpse_time_ms, static_cast<std::uint32_t>(now));
  // The index keeps the place but changes sign, the mark of an object that lies there as a corpse.
  EXPECT_EQ(map->x_by_id[10001], -(kPivotX + kCentre));
  EXPECT_EQ(map->y_by_id[10001], -(kPivotY + kCentre));
}

TEST_F(MapUpdateObjectsTest, FinishedObjectFarFromTheViewBlockIsDropped) {
  // The server's view block far east: the cell lies over 38 tiles west of it.
  game.m_view_origin_x = static_cast<std::int16_t>(kPivotX + kCentre + 39 + 1);
  game.m_view_origin_y = static_cast<std::int16_t>(kPivotY + kCentre);
  // On its last frame, so the next step ends the animation, and that is when the distance is
  // checked. The view block starts at column 180 and the cell is column 140, 40 columns away.
  MapCell& mob = put(kCentre, kCentre, 10, 1, 2, 10001, 1);
  // The local player is just as far away and its animation ends too, but it is kept and goes back
  // to standing.
  MapCell& hero = put(kCentre, kCentre + 1, 1, 1, 8, 7, 7, "hero");
  at(now + 101);
  run();
  EXPECT_EQ(mob.object_type, 0);
  // The cell is emptied with its id, unlike a removal through update_object, which leaves the id
  // written.
  EXPECT_EQ(mob.object_id, 0);
  EXPECT_EQ(hero.object_type, 1);
  EXPECT_EQ(hero.animation.action, 0);
}

TEST_F(MapUpdateObjectsTest, StructureCollapses) {
  // Every random roll gives 0, so the kinds and places of the debris are fixed.
  RandScript values({}, 0);
  MapCell& tower = put(kCentre, kCentre, 37, 10, 3);
  one_frame(tower);
  // The order is that of the effect slots. The manager was empty before, so these nine are the
  // work of one frame.
  EXPECT_EQ(effect_types(), (std::vector<int>{66, 12, 12, 12, 12, 12, 65, 65, 65}));
  game.effects->clear();
  map->cells[static_cast<std::size_t>(kCentre * kObjectWindowSize + kCentre)].reset();
  MapCell& gate = put(kCentre, kCentre, 51, 10, 1);
  one_frame(gate);
  const auto added = effects();
  ASSERT_EQ(added.size(), 9u);
  EXPECT_EQ(added[0].src_y, 32 * (kPivotY + kCentre) - 30);
  EXPECT_EQ(added[1].value2, 1);
}

TEST_F(MapUpdateObjectsTest, SparkleCountFollowsTheLevel) {
  struct Case {
    int level;
    int roll;
    int expected;
  };
  // The level is the base count, and one more comes when the roll is below 15 times the level. At
  // level 2 the limit is 30: a roll of 29 gives 3 sparkles and 30 gives 2. Level 0 has a limit of
  // 0, so even a roll of 0 adds nothing.
  const Case cases[] = {
      {1, 14, 2}, {1, 15, 1}, {2, 29, 3}, {2, 30, 2}, {7, 0, 8}, {6, 89, 7}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " roll " << c.roll);
    game.effects->clear();
    Appearance app{};
    app[1] = static_cast<std::uint8_t>(c.level);
    app[20] = 1;
    RandScript roll({c.roll}, 0);
    spawn_appearance_sparkles(game.effects.get(), app.data(), 320, 640);
    const auto added = effects();
    EXPECT_EQ(added.size(), static_cast<std::size_t>(c.expected));
    for (const auto& e : added) {
      EXPECT_EQ(e.type, 55);
      // Sparkles start 10 px right of the point passed in and 36 px above it: 320 + 10 and 640 -
      // 36.
      EXPECT_EQ(e.src_x, 330);
      EXPECT_EQ(e.src_y, 604);
    }
  }
  Appearance off{};
  off[1] = 3;
  off[20] = 1;
  // A value in byte 2 turns the sparkles off although the level is 3 and byte 20 is set.
  // Afterwards byte 2 is cleared and byte 20 alone keeps them off.
  off[2] = 1;
  game.effects->clear();
  spawn_appearance_sparkles(game.effects.get(), off.data(), 0, 0);
  off[2] = 0;
  off[20] = 0;
  spawn_appearance_sparkles(game.effects.get(), off.data(), 0, 0);
  spawn_appearance_sparkles(nullptr, off.data(), 0, 0);
  EXPECT_TRUE(effects().empty());
}

TEST_F(MapUpdateObjectsTest, PlayerAttackFramesStartSetAndWeaponEffects) {
  MapCell& cell = put(kCentre, kCentre, 4, 3, 2, 7, 7);
  // The target's column and row offset, the effect type and its second value. From cell (140, 240)
  // the offset (2, -1) leads to (142, 239), where the effect of type 24 is aimed below.
  cell.action_args = {2, -1, 24, 3};
  // A full tier-1 set of family 2 (kind 3).
  for (const int byte : {28, 32, 36, 40}) cell.drawing[static_cast<std::size_t>(byte)] = 0;
  // Equipment numbers take two bytes, the low one first: 413 is 256 + 157, so byte 32 holds 157
  // and byte 33 holds 1.
  cell.drawing[32] = 413 & 0xFF;
  cell.drawing[33] = 413 >> 8;
  for (const int byte : {28, 36, 40}) {
    cell.drawing[static_cast<std::size_t>(byte)] = 414 & 0xFF;
    cell.drawing[static_cast<std::size_t>(byte) + 1] = 414 >> 8;
  }
  cell.drawing[4] = 1;
  one_frame(cell);
  EXPECT_EQ(effect_types(), std::vector<int>{247});
  EXPECT_EQ(sounds(), (std::vector<Sound>{{0, 24}}));
  game.effects->clear();
  AudioManager::instance().clear_sound_requests();
  // Frames 3 to 5 are reached one at a time, since a frame that is skipped would not start its
  // effect.
  for (int f = 3; f <= 5; ++f) one_frame(cell);
  const std::vector<int> types = effect_types();
  ASSERT_GE(types.size(), 2u);
  EXPECT_EQ(types[0], 24);
  EXPECT_EQ(types[1], 250);
  const auto added = effects();
  EXPECT_EQ(added[0].dst_x, kPivotX + kCentre + 2);
  EXPECT_EQ(added[0].dst_y, kPivotY + kCentre - 1);
  EXPECT_EQ(added[0].value, 4);
  EXPECT_EQ(added[0].value2, 3);
  EXPECT_EQ(sounds(), (std::vector<Sound>{{2, 43}}));
}

TEST_F(MapUpdateObjectsTest, EquipmentSetKinds) {
  struct Case {
    int body;
    int others;
    int expected;
  };
  // The body piece in bytes 32 and 33 and the three other pieces have to belong to the same set.
  // 411 with 412 gives kind 1, but 411 with 413 mixes two sets and gives 0, as does the unknown
  // body 500.
  const Case cases[] = {
      {411, 412, 1}, {413, 413, 3}, {415, 411, 2}, {417, 414, 4}, {834, 835, 7},
      {970, 971, 5}, {972, 970, 6}, {1598, 973, 9}, {6028, 413, 8}, {411, 413, 0},
      {500, 411, 0},
  };
  for (const Case& c : cases) {
    Drawing d{};
    d[32] = static_cast<std::uint8_t>(c.body & 0xFF);
    d[33] = static_cast<std::uint8_t>(c.body >> 8);
    for (const int byte : {28, 36, 40}) {
      d[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(c.others & 0xFF);
      d[static_cast<std::size_t>(byte) + 1] = static_cast<std::uint8_t>(c.others >> 8);
    }
    EXPECT_EQ(qm::client::map_links::equipment_set_kind(d.data(), 1), c.expected)
        << c.body << "/" << c.others;
  }
}

TEST_F(MapUpdateObjectsTest, EmptyWindowChangesNothing) {
  at(now + 10);
  EXPECT_EQ(run(), 0);
  at(now + 41);
  // Even with nothing on the map the result does not stay 0. The second run comes 41 ms after the
  // first, more than the 40 ms allowed without a change, and gives -1.
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace qm::test
