// Monster effects played on a test game with a fake clock, real map cells
// and a recording surface: when effects start, the server's magic turning
// the next attack, the bounded lists, flights and the shakes near the player.
#include "client/effects/sprite_fx/monster_fx_playback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/loading/npc_tables.h"
#include "client/core/settings/config_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/map/map_frame_hooks.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/world_event_handlers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Type 20 has an effect file with both an attack and a magic block; type 21 has an attack block
// alone; type 22 has no file and reaches type 21's projectile through the alias table.
constexpr int kType = 20;
constexpr int kPlainType = 21;  // an attack effect, no magic animation
constexpr int kBorrower = 22;   // no file; borrows kPlainType's projectile
constexpr int kMonsterId = 700;

// Stands in for the screen: it reports ready at 800 x 600 and keeps the slices in the order they
// were drawn. The list is not emptied between draw_all calls, so the tests read it after their
// first one.
class RecordingSurface : public monster_fx::Surface {
 public:
  bool ready() override { return true; }
  std::pair<int, int> logical_size() override { return {800, 600}; }
  void draw(const monster_fx::DrawnSlice& slice) override { drawn.push_back(slice); }
  std::vector<monster_fx::DrawnSlice> drawn;
};

// The stream closes on return, so a scan made right after this call reads the whole text. An
// existing file of the same name is overwritten.
void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Attack: three 100 ms frames facing east, a shake at 50 ms. Magic: one
// frame east and a projectile released at 0 ms.
const char* kFile = R"({"type_id": 20, "pages": ["p.png"],
  "attack": {"ms": 100, "shake_ms": [50],
             "dirs": [[],[],[[0,0,0,8,8]],[],[],[],[],[]]},
  "magic": {"ms": 100, "dirs": [[],[],[[0,1,1,8,8]],[],[],[],[],[]],
            "projectile": {"speed": 1, "fly": {"ms": 10, "frames": [[0,2,2,4,4]]},
                           "hit": {"ms": 10, "frames": [[0,3,3,4,4]]}}}})";
// The second number of a frame comes back as slice.x, and it differs by clip: 0 for an attack, 1
// for type 20's magic, 2 for its flying projectile and 3 for a hit. The drawing tests tell the
// clips apart by that number. This projectile has a hit clip but no fly clip.
const char* kPlainFile = R"({"type_id": 21, "pages": ["p.png"],
  "attack": {"ms": 100, "dirs": [[[0,0,0,8,8]],[[0,0,0,8,8]],[[0,0,0,8,8]],[[0,0,0,8,8]],[[0,0,0,8,8]],[[0,0,0,8,8]],[[0,0,0,8,8]],[[0,0,0,8,8]]],
             "projectile": {"speed": 0.5, "hit": {"ms": 10, "frames": [[0,3,3,4,4]]}}}})";

class MonsterFxPlayback : public ::testing::Test {
 protected:
  // Effect files, playback lists, surface, clock and alias table outlive a single test, so they
  // are cleared or set here before use. The page maker and the files have to be in place before
  // the scan, which reads the folder once.
  void SetUp() override {
    // The clock reads the member now through this, so time moves only when a test adds to it.
    // TearDown has to remove the source before the fixture is gone.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    monster_fx::clear_effect_files();
    monster_fx::clear_playback();
    // The page file holds the word "page" and not an image, so this maker accepts any bytes and
    // creates no texture.
    monster_fx::set_page_maker([](const std::vector<std::uint8_t>&, std::unique_ptr<sf::Texture>&) { return true; });
    write(dir.path() / "p.png", "page");
    write(dir.path() / "m2fx_20.json", kFile);
    write(dir.path() / "m2fx_21.json", kPlainFile);
    monster_fx::scan_effect_files(dir.path());
    monster_fx::set_surface(&surface);
    npc_projectile_alias[kBorrower] = kPlainType;

    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 200;
    game.map_data->map_size_y = 200;
    // With the pivot at 60, the monster's usual tile 100 lies 40 tiles into the map.
    game.map_data->set_pivot(60, 60);
    // Action 4 is the magic action. Its 6 differs from the 8 that monster() sets, so a test can
    // see that a switched attack took its length from this table.
    game.map_data->action_timing[kType][4] = {6, 80};
    game.sprites.set(16480 + 56 * kType, new qm::test::RecordingSprite());
    player.x = 100;
    player.y = 100;
    game.player = &player;
    // The last shake case leaves this setting true, so it is put back here for the next test.
    ConfigManager::get().display.reducedMotion = false;
    monster_fx::install_monster_effects();
  }
  // The hook, the surface and the clock go back to empty because they would otherwise reach into a
  // destroyed fixture. The player is a member declared after game, so it is destroyed first and
  // the game must let go of it here.
  void TearDown() override {
    world_events::hooks().monster_effect = nullptr;
    game.player = nullptr;
    npc_projectile_alias.erase(kBorrower);
    monster_fx::set_surface(nullptr);
    monster_fx::clear_playback();
    monster_fx::clear_effect_files();
    monster_fx::set_page_maker({});
    qm::shared::set_time_ms_source(nullptr);
  }

  // Puts a monster on the tile, facing direction 3 (east), at frame 0 of an action with 8 frames
  // of 50 ms. Calling it again for the same tile restarts that monster.
  MapCell& monster(int x, int y, int type = kType, int action = 0) {
    MapCell& cell = *game.map_data->cell_at(x, y);
    cell.object_id = kMonsterId;
    cell.object_type = static_cast<std::int16_t>(type);
    cell.animation.set(static_cast<std::uint8_t>(action), 3, 8, 50, 0, 0);
    // The first argument is the target's x offset from the monster: from tile 100 an offset of 1
    // gives target_x 101.
    cell.action_args = {1, 0, 0, 0};
    return cell;
  }
  // The animation steps onto `frame`, as the map update reports it.
  void reach(MapCell& cell, int x, int y, int frame) {
    // The old frame has to be saved before the new one is written, since the effect starts on the
    // change between the two. A second call with the same frame leaves both equal and reports no
    // step.
    cell.animation.previous_frame = cell.animation.frame;
    cell.animation.frame = static_cast<std::uint8_t>(frame);
    qm::client::map_links::mob_effect_on_frame(&game, cell, x, y);
  }

  std::int64_t now = 100000;
  qm::test::TempDir dir;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  RecordingSurface surface;
};

TEST_F(MonsterFxPlayback, EffectStartsOnceWhenAttackOrMagicReachesFrameOne) {
  struct Case {
    int action;
    bool starts;
  };
  // Actions 3 and 8 play the attack block and 4 plays the magic block; 0, 2 and 5 start nothing
  // even at frame 1.
  for (const Case c : {Case{3, true}, Case{4, true}, Case{8, true}, Case{0, false}, Case{2, false}, Case{5, false}}) {
    SCOPED_TRACE(c.action);
    monster_fx::clear_playback();
    MapCell& cell = monster(100, 100, kType, c.action);
    reach(cell, 100, 100, 1);
    reach(cell, 100, 100, 1);  // still frame 1: not again
    // An ASSERT and not an EXPECT, because front() on an empty list below would be undefined.
    ASSERT_EQ(monster_fx::running_effects().size(), c.starts ? 1u : 0u);
    if (!c.starts) continue;
    const monster_fx::ActiveEffect& e = monster_fx::running_effects().front();
    EXPECT_EQ(e.block, c.action == 4 ? &monster_fx::find(kType)->magic : &monster_fx::find(kType)->attack);
    EXPECT_EQ(e.dir, 3);
    EXPECT_FLOAT_EQ(e.x, 3200.0f);
    // Frame 1 of a 50 ms animation means the action began one frame ago: at 100000 the effect's
    // start is 99950. The effect thus stays in step with the animation and not with the moment it
    // was noticed.
    EXPECT_EQ(e.start_ms, static_cast<std::int32_t>(now - 50));  // the action's own start
    EXPECT_EQ(e.target_x, 101);
    EXPECT_FLOAT_EQ(e.depth_bias, 40.0f);
  }
}

// The game's object update on a slow frame (the 3D view on a weak card) steps
// the attack over up to two frames at once: a step from the first frame past
// frame 1 starts the effect, timed from the action's start; a step that
// leaves from frame 1 or later does not.
TEST_F(MonsterFxPlayback, AnAttackSteppedPastFrameOneBySlowFramesStartsItsEffect) {
  struct Case {
    int from_frame;
    int frames_late;
    int lands_on;
    bool starts;
  };
  // The camera centres the update's window on the monster at (100, 100).
  const auto camera_x = static_cast<std::int16_t>(32 * 60 + (40 - 12) * 32);
  // The camera comes to (2816, 2912), which is 12 tiles left of and 9 tiles above the monster's
  // position (3200, 3200).
  const auto camera_y = static_cast<std::int16_t>(32 * 60 + (40 - 9) * 32);
  game.map_data->action_timing[kType][3] = {8, 50};
  for (const Case c : {Case{0, 1, 1, true}, Case{0, 2, 2, true}, Case{0, 3, 3, true}, Case{1, 2, 3, false},
                       Case{2, 1, 3, false}}) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from_frame << ", " << c.frames_late << " frames late");
    monster_fx::clear_playback();
    MapCell& cell = monster(100, 100, kType, 3);
    cell.animation.set(3, 3, 8, 50, 0, static_cast<std::uint8_t>(c.from_frame));
    cell.animation.last_step_ms = static_cast<std::uint32_t>(now);
    // The extra 10 ms puts the clock clearly past the last frame boundary. Three frames late means
    // 160 ms after last_step_ms, which steps three frames of 50 ms. The clock runs on from case to
    // case, so each case stamps last_step_ms afresh.
    now += 50 * c.frames_late + 10;
    game.map_data->update_objects("hero", camera_x, camera_y);
    ASSERT_EQ(cell.animation.frame, c.lands_on);
    ASSERT_EQ(monster_fx::running_effects().size(), c.starts ? 1u : 0u);
    if (!c.starts) continue;
    const monster_fx::ActiveEffect& e = monster_fx::running_effects().front();
    EXPECT_EQ(e.block, &monster_fx::find(kType)->attack);
    // The start is counted back from the frame landed on. In the second case the step goes from 0
    // to 2, so the effect starts at now - 100 and its first 100 ms count as already played.
    EXPECT_EQ(e.start_ms, static_cast<std::int32_t>(now - 50 * c.lands_on));
  }
}

TEST_F(MonsterFxPlayback, ServerMagicTurnsTheNextAttackWithinTheDeadlineOnce) {
  MapCell& cell = monster(100, 100);
  // The arguments are the monster's tile and then the target's. The call starts the magic effect
  // and also leaves a pending entry that waits for the monster's next attack.
  world_events::hooks().monster_effect(game, 100, 100, 103, 100);
  ASSERT_EQ(monster_fx::running_effects().size(), 1u);  // the magic effect, at once
  EXPECT_EQ(monster_fx::running_effects().front().block, &monster_fx::find(kType)->magic);
  ASSERT_EQ(monster_fx::pending_attacks().size(), 1u);

  // 2400 ms is still inside the deadline; the expiry test below goes to 2501 ms and finds the
  // entry no longer used.
  now += 2400;
  cell.animation.set(3, 3, 8, 50, 0, 0);
  // Frame 1 of the attack finds the pending entry and turns the action into magic: the length
  // becomes 6 from the timing table, and the first argument becomes 103 - 100 = 3, the offset to
  // the server's target.
  reach(cell, 100, 100, 1);
  EXPECT_EQ(cell.animation.action, 4);  // became the magic action
  EXPECT_EQ(cell.animation.max_frame, 6);
  EXPECT_EQ(cell.action_args[0], 3);
  // The one effect is the one the server's message started. The turned attack adds neither an
  // attack effect nor a second magic effect. Ended effects leave the list in draw_all, which this
  // test does not call, so the old one is still counted.
  EXPECT_EQ(monster_fx::running_effects().size(), 1u);
  reach(cell, 100, 100, 1);  // the magic animation's frame 1: already started
  EXPECT_EQ(monster_fx::running_effects().size(), 1u);
  EXPECT_TRUE(monster_fx::pending_attacks().empty());

  // A second attack is an attack again.
  cell.animation.set(3, 3, 8, 50, 0, 0);
  reach(cell, 100, 100, 1);
  EXPECT_EQ(cell.animation.action, 3);
  EXPECT_EQ(monster_fx::running_effects().back().block, &monster_fx::find(kType)->attack);
}

TEST_F(MonsterFxPlayback, TheServersCastMessageReachesTheEffects) {
  monster(100, 100);
  world_events::ScreenSide side;
  std::vector<std::uint8_t> m(18, 0);
  // Writes a number with its low byte first: put(10, 103, 2) stores 103 and then 0. The fields are
  // the message id in 4 bytes, then 2 bytes each for the event, the monster's x and y, the
  // target's x and y, and the magic's number.
  const auto put = [&m](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) m[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(0, world_events::kMsgWorldEvent, 4);
  put(4, world_events::kEventCast, 2);
  put(6, 100, 2);
  put(8, 100, 2);
  put(10, 103, 2);
  put(12, 100, 2);
  put(14, 99, 2);  // not a monster magic
  world_events::on_world_event(game, side, m.data(), m.size());
  EXPECT_TRUE(monster_fx::running_effects().empty());
  put(14, 150, 2);
  world_events::on_world_event(game, side, m.data(), m.size());
  ASSERT_EQ(monster_fx::running_effects().size(), 1u);
  EXPECT_EQ(monster_fx::running_effects().front().target_x, 103);
}

TEST_F(MonsterFxPlayback, ServerMagicExpiresAfterItsDeadline) {
  MapCell& cell = monster(100, 100);
  world_events::hooks().monster_effect(game, 100, 100, 100, 100);  // own tile: its facing
  EXPECT_EQ(monster_fx::running_effects().front().dir, 3);
  now += 2501;
  cell.animation.set(3, 3, 8, 50, 0, 0);
  reach(cell, 100, 100, 1);
  EXPECT_EQ(cell.animation.action, 3);
}

TEST_F(MonsterFxPlayback, ServerMagicDuringAnAttackSwitchesAtOnce) {
  MapCell& cell = monster(100, 100, kType, 8);
  // The monster is already in attack action 8, so the switch needs no frame step and leaves
  // nothing pending that could turn a later attack as well. Directions run clockwise from north as
  // 1, so a target one tile up and left gives 8.
  world_events::hooks().monster_effect(game, 100, 100, 99, 99);
  EXPECT_EQ(cell.animation.action, 4);
  EXPECT_EQ(monster_fx::running_effects().front().dir, 8);
  EXPECT_TRUE(monster_fx::pending_attacks().empty());
}

TEST_F(MonsterFxPlayback, BorrowedProjectileFliesFromAboveTheMonster) {
  monster(100, 100, kBorrower);
  world_events::hooks().monster_effect(game, 100, 100, 102, 100);
  // The borrower has no block of its own to run, so the cast yields a flight alone. It starts 50
  // pixels above the monster's 3200 and ends 35 pixels above the target's.
  EXPECT_TRUE(monster_fx::running_effects().empty());
  ASSERT_EQ(monster_fx::flights().size(), 1u);
  const monster_fx::Flight& f = monster_fx::flights().front();
  EXPECT_FLOAT_EQ(f.y0, 3200.0f - 50.0f);
  EXPECT_FLOAT_EQ(f.lift, 50.0f);
  EXPECT_FLOAT_EQ(f.y1, 3200.0f - 35.0f);
}

TEST_F(MonsterFxPlayback, PendingMagicStaysBounded) {
  for (int i = 0; i < 200; ++i) {
    MapCell& cell = monster(100, 100);
    // The same tile is used again under ids 1 to 200, so the casts count as coming from different
    // monsters.
    cell.object_id = static_cast<std::uint16_t>(1 + i);
    world_events::hooks().monster_effect(game, 100, 100, 103, 100);
  }
  EXPECT_EQ(monster_fx::pending_magic().size(), monster_fx::kMaxPending);
  EXPECT_EQ(monster_fx::pending_attacks().size(), monster_fx::kMaxPending);
  now += 3000;
  monster(100, 100);
  world_events::hooks().monster_effect(game, 100, 100, 103, 100);
  EXPECT_EQ(monster_fx::pending_magic().size(), 1u);  // the expired ones went at the add
}

TEST_F(MonsterFxPlayback, ListsDropTheOldestAtTheirLimits) {
  const monster_fx::EffectDef* def = monster_fx::find(kType);
  // The loop counter serves as the start time. 97 starts against a limit of 96 push out the one
  // started at 0, which leaves 1 at the front; the 65 flights below lose their first in the same
  // way.
  for (int i = 0; i <= 96; ++i) monster_fx::start(def, &def->attack, kType, 3, 100, 100, 101, 100, i);
  ASSERT_EQ(monster_fx::running_effects().size(), 96u);
  EXPECT_EQ(monster_fx::running_effects().front().start_ms, 1);
  for (int i = 0; i <= 64; ++i) monster_fx::launch_projectile(def, &def->magic, 0, 0, 0, 1, 1, i);
  ASSERT_EQ(monster_fx::flights().size(), 64u);
  EXPECT_EQ(monster_fx::flights().front().start_ms, 1);
}

TEST_F(MonsterFxPlayback, ZeroLengthFlightLastsOneMillisecondThenHits) {
  const monster_fx::EffectDef* def = monster_fx::find(kType);
  game.camera.reset(3000, 3000);
  // Start and end are the same point: tile 100 is at 3200, and a projectile ends 35 pixels above
  // its target's position. The distance of 0 still gives a flight of 1 ms.
  monster_fx::launch_projectile(def, &def->magic, 3200, 3200 - 35, 0, 100, 100, static_cast<std::int32_t>(now));
  ASSERT_EQ(monster_fx::flights().front().flight_ms, 1);
  now += 1;
  monster_fx::draw_all(&game);
  ASSERT_EQ(surface.drawn.size(), 1u);
  EXPECT_EQ(surface.drawn[0].slice.x, 3);  // the hit clip's slice
  // The hit clip is one frame of 10 ms, so the flight is over now and draw_all removes it.
  now += 10;
  monster_fx::draw_all(&game);
  EXPECT_TRUE(monster_fx::flights().empty());
}

TEST_F(MonsterFxPlayback, ShakesOnlyWithinEightTiles) {
  const monster_fx::EffectDef* def = monster_fx::find(kType);
  struct Case {
    int x, y;
    bool reduced;
    bool shakes;
  };
  // The reach is measured on each axis by itself: (108, 92) is 8 tiles away on both and still
  // shakes, though it is more than 8 in a straight line. Nine tiles on one axis is too far, and
  // reduced motion stops the shake even on the player's own tile.
  for (const Case c : {Case{108, 92, false, true}, Case{109, 100, false, false}, Case{100, 91, false, false},
                       Case{100, 100, true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    monster_fx::clear_playback();
    // Clears the shake left by the case before, so that a duration of 0 really means no shake in
    // this one.
    game.camera.clear();
    ConfigManager::get().display.reducedMotion = c.reduced;
    monster_fx::start(def, &def->attack, kType, 3, c.x, c.y, c.x + 1, c.y, static_cast<std::int32_t>(now));
    now += 60;
    monster_fx::draw_all(&game);
    EXPECT_EQ(game.camera.shake_duration_ms, c.shakes ? 120u : 0u);
    // The shake at 50 ms counts as done whether or not it was felt, so it cannot fire late when
    // the player walks closer.
    EXPECT_EQ(monster_fx::running_effects().front().next_shake, 1u);
  }
}

TEST_F(MonsterFxPlayback, DrawsFramesReleasesAndEnds) {
  const monster_fx::EffectDef* def = monster_fx::find(kType);
  game.camera.reset(3000, 3000);
  monster_fx::start(def, &def->magic, kType, 3, 100, 100, 103, 100, static_cast<std::int32_t>(now));
  monster_fx::draw_all(&game);
  // The magic frame, then the projectile released at 0 ms in the same frame.
  ASSERT_EQ(surface.drawn.size(), 2u);
  EXPECT_EQ(surface.drawn[0].slice.x, 1);
  EXPECT_FLOAT_EQ(surface.drawn[0].x, 200.0f);
  EXPECT_EQ(surface.drawn[1].slice.x, 2);
  ASSERT_EQ(monster_fx::flights().size(), 1u);
  now += 100;
  monster_fx::draw_all(&game);
  // The effect's single 100 ms frame is over, but the projectile it released lives on in its own
  // list.
  EXPECT_TRUE(monster_fx::running_effects().empty());
  EXPECT_EQ(monster_fx::flights().size(), 1u);
}

TEST_F(MonsterFxPlayback, NegativeReleaseFiresAtTheStartAndAProjectileOnlyBlockEnds) {
  write(dir.path() / "m2fx_30.json", R"({"type_id": 30, "pages": ["p.png"],
    "attack": {"shake_ms": [-10, 40], "projectile": {"releases": [{"ms": -50}, {"ms": 30}],
               "hit": {"ms": 10, "frames": [[0,3,3,4,4]]}}}})");
  // SetUp's scan came before this file was written, so the folder has to be scanned again. The
  // definition is looked up after that, since clearing drops the earlier ones.
  monster_fx::clear_effect_files();
  monster_fx::scan_effect_files(dir.path());
  const monster_fx::EffectDef* def = monster_fx::find(30);
  ASSERT_NE(def, nullptr);
  monster_fx::start(def, &def->attack, 30, 5, 100, 100, 100, 104, static_cast<std::int32_t>(now));
  monster_fx::draw_all(&game);
  ASSERT_EQ(monster_fx::flights().size(), 1u);
  // The release at -50 ms is already due at the start, and its flight is timed from now and not
  // from 50 ms earlier. The shake at -10 ms is used up in the same draw.
  EXPECT_EQ(monster_fx::flights().front().start_ms, static_cast<std::int32_t>(now));
  EXPECT_EQ(monster_fx::running_effects().front().next_shake, 1u);
  now += 30;
  monster_fx::draw_all(&game);
  EXPECT_EQ(monster_fx::flights().size(), 2u);
  ASSERT_EQ(monster_fx::running_effects().size(), 1u);  // one shake still to come
  // At 40 ms the last shake is done and both releases have gone. With no frames of its own to
  // play, the block has nothing left and ends.
  now += 10;
  monster_fx::draw_all(&game);
  EXPECT_TRUE(monster_fx::running_effects().empty());
}

TEST_F(MonsterFxPlayback, FramesFarOutsideTheViewAreNotDrawn) {
  const monster_fx::EffectDef* def = monster_fx::find(kType);
  game.camera.reset(3000, 3000);
  // 8-pixel slices: the margin is 8 + 64 pixels around the 800 x 600 view.
  for (const int tile_x : {121, 122, 92, 91}) {  // x 872, 904, -56, -88
    monster_fx::start(def, &def->attack, kType, 3, tile_x, 100, 0, 0, static_cast<std::int32_t>(now));
  }
  monster_fx::draw_all(&game);
  // With a margin of 72 the range runs from -72 to 872. Tile 121 gives 3872 - 3000 = 872, right on
  // the limit and still drawn; tile 92 gives -56 and is drawn; 904 and -88 fall outside.
  ASSERT_EQ(surface.drawn.size(), 2u);
  EXPECT_FLOAT_EQ(surface.drawn[0].x, 872.0f);
  EXPECT_FLOAT_EQ(surface.drawn[1].x, -56.0f);
}

TEST_F(MonsterFxPlayback, NothingAdvancesWithoutASurface) {
  // The override is private here, but playback calls it through the public virtual of Surface, so
  // it still takes effect.
  class Closed : public RecordingSurface {
    bool ready() override { return false; }
  } closed;
  monster_fx::set_surface(&closed);
  const monster_fx::EffectDef* def = monster_fx::find(kType);
  monster_fx::start(def, &def->magic, kType, 3, 100, 100, 103, 100, static_cast<std::int32_t>(now));
  // Five times the magic frame's 100 ms. With the surface not ready, draw_all neither releases the
  // projectile due at 0 ms nor ends the effect.
  now += 500;
  monster_fx::draw_all(&game);
  EXPECT_TRUE(monster_fx::flights().empty());
  EXPECT_EQ(monster_fx::running_effects().size(), 1u);
}

}  // namespace
