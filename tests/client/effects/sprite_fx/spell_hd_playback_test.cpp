// The playing high-definition spell effects through the game's own start-up:
// cast messages reach them through the hooks the game installs, the frame
// step through the game screen's render calls, the game master's preview
// through the chat line, and travel lines leave through the scripted server.
#include "client/effects/sprite_fx/spell_hd_playback.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/map3d/scene/gpu_memory_query.h"
#include "client/net/messages.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/world_event_handlers.h"
#include "platform/audio.h"
#include "tests/client/world/chat/chat_test_support.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::RecordingSprite;

constexpr std::int32_t kStart = 500000;
constexpr int kPlayerX = 120;
constexpr int kPlayerY = 130;

// Each test drives the clock by hand: the game reads `now` as its time, so ages such as 999 or
// 1300 ms are hit exactly. Results are read from the live list of playing effects.
class SpellHdPlayback : public qm::test::ChatNetTest {
 protected:
  static void SetUpTestSuite() { platform::audio::use_null_output(); }
  void SetUp() override {
    qm::shared::reset_process_statics();
    // The lambda captures this fixture, so TearDown has to unset it; a time read after the test
    // would otherwise go through a dangling pointer.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    game.set_window(&window);
    ASSERT_TRUE(game.initialize());
    ChatNetTest::SetUp();
    // The object window covers tiles 60..140 by 100..180.
    game.map_data->set_pivot(60, 100);
    player.tile_x = kPlayerX;
    player.tile_y = kPlayerY;
    game.map_key = "vuzariv";
    game.effects->clear();
    world_events::effect_name_table().clear();
    // The preload test overwrites this shared value, so TearDown writes it back for the next test.
    saved_kept_maps_ = map3d::kept_visited_maps();
    // A first frame takes the map over, as on entering it.
    frame_at(kStart - 5000);
    // A change of map key empties the list of playing effects. The frame above has already taken
    // the key in, so effects started before a test's own first frame are not lost.
    now = kStart;
  }
  void TearDown() override {
    map3d::kept_visited_maps() = saved_kept_maps_;
    ChatNetTest::TearDown();
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::reset_process_statics();
  }

  // A usable record of one sheet; the sheet loaded or still to load.
  RecordingSprite& define(int spell, int frames, float fms = 100.0f, std::vector<float> shake = {},
                          bool ready = true) {
    spell_hd::spell_def& record = spell_hd::definitions()[static_cast<std::size_t>(spell)];
    // Clearing the record lets a test define the same spell again without carrying over fields
    // this helper does not set.
    record = {};
    record.loaded = true;
    record.n = frames;
    record.fms = fms;
    record.sprite_count = 1;
    record.shake = std::move(shake);
    auto* sheet = new RecordingSprite();
    if (!ready) sheet->unload();
    // The table gets the raw pointer and nothing here deletes it. The returned reference points to
    // the same sheet, so read it before the spell is defined again.
    game.effect_sprites.set(static_cast<std::uint64_t>(spell_hd::sprite_key(spell, 0)), sheet);
    return *sheet;
  }

  // The server's cast message as it arrives.
  void cast(int x, int y, int tx, int ty, int kind, int message_spell = -1) {
    // 20 bytes is the exact size: a 4-byte message id, a 2-byte event kind at offset 4, then seven
    // 2-byte fields from offset 6, the last at 18.
    std::vector<std::uint8_t> m(20, 0);
    qm::shared::net::put_u32(m.data(), world_events::kMsgWorldEvent);
    qm::shared::net::put_u16(m.data() + 4, world_events::kEventCast);
    const int fields[] = {x, y, tx, ty, kind, 0, message_spell};
    for (std::size_t i = 0; i < 7; ++i) {
      // Narrowing to 16 bits turns the default spell of -1 into 65535, which the receiver has to
      // take as no spell: a cast of type 160 must still give spell 60.
      qm::shared::net::put_u16(m.data() + 6 + i * 2, static_cast<std::uint16_t>(fields[i]));
    }
    world_events::ScreenSide side;
    world_events::on_world_event(game, side, m.data(), m.size());
  }

  // One frame of the game screen's drawing, as far as the effects' upkeep.
  void frame_at(std::int32_t at) {
    now = at;
    RenderPassCalls calls(*screen);
    calls.call(RenderCall::kHdSpellEffects);
  }

  // This is the game's own list, not a snapshot; a reference to an element can go stale once a
  // cast or a frame adds or removes one.
  static std::vector<spell_hd::instance>& playing() { return spell_hd::instances(); }

  // The ordinary effects alive and whether each was added quietly.
  std::vector<std::pair<int, bool>> ordinary_effects() const {
    std::vector<std::pair<int, bool>> out;
    for (const auto& slot : game.effects->slots) {
      if (slot != nullptr) out.emplace_back(slot->type, slot->suppressed != 0);
    }
    return out;
  }

  std::string command(const std::string& line) {
    // Cleared first, so that a command without a reply cannot hand back the text of an earlier
    // one.
    EventMessageLog::instance().clear();
    game.submit_chat_line(line.c_str());
    return EventMessageLog::instance().second().newest().text;
  }

  std::int64_t now = kStart;
  qm::test::SettingsHome settings_home;
  qm::test::TempDir folder;
  // Declared after folder because it needs that path; members are destroyed in reverse, so it also
  // goes before the folder does.
  qm::test::ScopedWorkingDir cwd{folder.path()};
  qm::test::RecordingWindow window{std::make_shared<qm::test::CallRecord>()};
  int saved_kept_maps_ = -1;
};

TEST_F(SpellHdPlayback, EffectTypesAndMessageSpellsPickTheSpell) {
  struct Case {
    int type;
    int spell;
    int expected;
  };
  // A message spell from 0 to 99 wins: 187 with 99 gives 99. Otherwise the type less 100 is the
  // plain rule, 160 giving 60, with exceptions such as 187 giving 78. A message spell of 100 is
  // out of range, so 160 falls back to 60.
  const Case cases[] = {
      {187, -1, 78}, {160, -1, 60}, {132, -1, -1}, {133, -1, -1}, {150, -1, -1}, {165, -1, -1},
      {222, -1, 75}, {223, -1, 87}, {187, 99, 99}, {132, 0, 0},   {250, -1, -1}, {40, -1, -1},
      {199, -1, 99}, {100, -1, 0},  {200, -1, -1}, {99, -1, -1},  {160, 100, 60}, {-5, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " / " << c.spell);
    EXPECT_EQ(spell_hd::spell_for_effect(c.type, c.spell), c.expected);
  }
}

TEST_F(SpellHdPlayback, CoveredCastsAddTheOrdinaryEffectQuietly) {
  define(60, 20);
  // The ids must be on the cells before the cast, as the effect notes who stands on both tiles
  // when it starts.
  game.map_data->cell_at(110, 120)->object_id = 31;
  game.map_data->cell_at(112, 121)->object_id = 32;
  cast(110, 120, 112, 121, 160);
  ASSERT_EQ(playing().size(), 1u);
  const spell_hd::instance& started = playing()[0];
  EXPECT_EQ(started.spell, 60);
  EXPECT_EQ(started.caster_x, 110);
  EXPECT_EQ(started.target_y, 121);
  EXPECT_EQ(started.start, kStart);
  EXPECT_EQ(started.caster_id, 31);
  EXPECT_EQ(started.target_id, 32);
  EXPECT_FALSE(started.pending);
  EXPECT_EQ(ordinary_effects(), (std::vector<std::pair<int, bool>>{{160, true}}));
  EXPECT_EQ(effects_suppressed(), 0) << "the flag is put back after the cast";
}

TEST_F(SpellHdPlayback, SpellsWithoutAnEffectKeepTheOrdinaryOne) {
  define(60, 20);
  for (int id : {102, -1}) {
    EXPECT_FALSE(spell_hd::on_cast_effect(game, id, 100, 120, 101, 121)) << id;
  }
  cast(100, 120, 101, 121, 161);  // spell 61 has no record
  cast(100, 120, 101, 121, 132);  // no spell at all
  EXPECT_TRUE(playing().empty());
  ConfigManager::get().display.spellsHd = false;
  // Spell 60 has a record, so the setting alone decides here, and the last pair expected below is
  // {160, false}.
  cast(100, 120, 101, 121, 160);
  EXPECT_TRUE(playing().empty());
  EXPECT_EQ(ordinary_effects(),
            (std::vector<std::pair<int, bool>>{{161, false}, {132, false}, {160, false}}));
}

TEST_F(SpellHdPlayback, OwnCastShowsOnePreviewAndSwallowsOneEcho) {
  // A hundred frames of 100 ms last ten seconds, longer than the four seconds this test covers.
  define(12, 100);
  spell_hd::start_local_preview(game, 12, kPlayerX, kPlayerY);
  now += 999;
  spell_hd::start_local_preview(game, 12, kPlayerX, kPlayerY);
  ASSERT_EQ(playing().size(), 1u);
  EXPECT_TRUE(playing()[0].own);
  EXPECT_EQ(playing()[0].start, kStart);

  now += 2000;
  // Type 40 has no spell of its own, so the message's 12 picks it. This first cast on the player's
  // tile uses up the echo: nothing is added to the list, yet the ordinary effect is still quiet.
  cast(kPlayerX, kPlayerY, kPlayerX, kPlayerY, 40, 12);
  EXPECT_EQ(playing().size(), 1u) << "the echo of the own preview";
  EXPECT_EQ(ordinary_effects(), (std::vector<std::pair<int, bool>>{{40, true}}));
  cast(kPlayerX, kPlayerY, kPlayerX, kPlayerY, 40, 12);
  ASSERT_EQ(playing().size(), 2u);
  EXPECT_FALSE(playing()[1].own);

  // A second own cast a second later replaces the first preview.
  now += 1000;
  // The time is now kStart + 999 + 2000 + 1000. Removing the old preview moves the cast from the
  // message to index 0 and the new preview goes to the end, so the size stays 2.
  spell_hd::start_local_preview(game, 12, kPlayerX, kPlayerY);
  ASSERT_EQ(playing().size(), 2u);
  EXPECT_FALSE(playing()[0].own);
  EXPECT_TRUE(playing()[1].own);
  EXPECT_EQ(playing()[1].start, kStart + 3999);
}

TEST_F(SpellHdPlayback, ThePlayersCastCommandStartsTheOwnPreview) {
  define(12, 100);
  player.object_id = 7;
  player.appearance_type = 1;
  player.hp = 20;
  player.sp = 20;
  player.ready = 1;
  player.pending_commands = 0;
  player.last_command_ms = 0;
  game.spell_id = 12;
  player.action = 4;
  // The preview has to come out of the action step with spell 12 selected, not from a direct call
  // as in the other tests.
  game.step_action(0);
  ASSERT_EQ(playing().size(), 1u);
  EXPECT_TRUE(playing()[0].own);
  EXPECT_EQ(playing()[0].caster_x, kPlayerX);
  EXPECT_EQ(playing()[0].target_y, kPlayerY);
}

TEST_F(SpellHdPlayback, OwnCastsElsewhereAndOtherSpellsAreNoPreview) {
  define(12, 100);
  define(13, 100);
  // Spell 13 starts nothing even on the player's own tile, and an x of 0 stops spell 12 as well.
  spell_hd::start_local_preview(game, 13, kPlayerX, kPlayerY);
  spell_hd::start_local_preview(game, 12, 0, kPlayerY);
  EXPECT_TRUE(playing().empty());
  spell_hd::start_local_preview(game, 12, 105, 125);
  now += 500;
  spell_hd::start_local_preview(game, 12, 105, 125);
  ASSERT_EQ(playing().size(), 1u) << "the same tile within a second";
  EXPECT_FALSE(playing()[0].own);
  // This makes exactly 1000 ms since the first cast, the first moment at which the same tile is
  // accepted again.
  now += 500;
  spell_hd::start_local_preview(game, 12, 105, 125);
  EXPECT_EQ(playing().size(), 2u);
  // The echo of a cast elsewhere is no echo of an own preview.
  cast(105, 125, 105, 125, 40, 12);
  EXPECT_EQ(playing().size(), 3u);
}

TEST_F(SpellHdPlayback, TravelLineWaitsForThePreviewWhileThePlayerStays) {
  define(12, 100);
  spell_hd::start_local_preview(game, 12, kPlayerX, kPlayerY);
  now += 500;
  spell_hd::submit_travel_line(game, "/rcp zazuvi 170 145");
  // The line is held until the preview is 1300 ms old, which is 800 ms after it was submitted; one
  // millisecond earlier nothing may have left.
  frame_at(kStart + 1299);
  EXPECT_TRUE(sent_texts().empty());
  frame_at(kStart + 1300);
  EXPECT_EQ(sent_texts(1), std::vector<std::string>{"/rcp zazuvi 170 145"});
  EXPECT_EQ(playing().size(), 1u) << "the preview keeps playing";
}

TEST_F(SpellHdPlayback, TravelLineIsDroppedWhenThePlayerWalksOff) {
  define(12, 100);
  spell_hd::start_local_preview(game, 12, kPlayerX, kPlayerY);
  now += 500;
  spell_hd::submit_travel_line(game, "/rcp zazuvi 170 145");
  player.tile_x = kPlayerX + 1;
  frame_at(kStart + 800);
  EXPECT_TRUE(playing().empty()) << "the own preview ends with the step";
  // Back on the old tile and past the 1300 ms mark, a line that was merely held would now go out;
  // silence shows it was discarded.
  player.tile_x = kPlayerX;
  frame_at(kStart + 1400);
  EXPECT_TRUE(sent_texts().empty());
}

TEST_F(SpellHdPlayback, TravelLineGoesAtOnceWithoutAFreshPreview) {
  define(12, 100);
  spell_hd::submit_travel_line(game, "/rcp zazuvi 1 2");
  EXPECT_EQ(sent_texts(1), std::vector<std::string>{"/rcp zazuvi 1 2"});
  spell_hd::start_local_preview(game, 12, kPlayerX, kPlayerY);
  // 1300 ms is the first age at which a preview no longer holds a line back, although it goes on
  // playing.
  now += 1300;
  server.clear_received();
  spell_hd::submit_travel_line(game, "/rcp zazuvi 3 4");
  EXPECT_EQ(sent_texts(1), std::vector<std::string>{"/rcp zazuvi 3 4"});
}

TEST_F(SpellHdPlayback, PendingEffectsWaitForTheirSprites) {
  RecordingSprite& never = define(20, 5, 100.0f, {}, false);
  RecordingSprite& later = define(21, 5, 100.0f, {}, false);
  spell_hd::start(game, 20, 100, 120, 101, 121);
  spell_hd::start(game, 21, 100, 120, 101, 121);
  ASSERT_EQ(playing().size(), 2u);
  EXPECT_TRUE(playing()[0].pending);
  EXPECT_EQ(never.async_loads().size(), 1u) << "its load was started";
  EXPECT_EQ(later.async_loads().size(), 1u);

  // Five frames of 100 ms would be over by now. Both effects survive because pending ones are not
  // aged by frames but by a wait of up to 1500 ms.
  frame_at(kStart + 1000);
  later.ensure_loaded();
  frame_at(kStart + 1200);
  ASSERT_EQ(playing().size(), 2u);
  EXPECT_FALSE(playing()[1].pending);
  EXPECT_EQ(playing()[1].start, kStart + 1200) << "its clock starts when it can be seen";
  frame_at(kStart + 1500);
  EXPECT_EQ(playing().size(), 2u);
  frame_at(kStart + 1501);
  ASSERT_EQ(playing().size(), 1u) << "the one whose sprites never came";
  EXPECT_EQ(playing()[0].spell, 21);
  frame_at(kStart + 1699);
  EXPECT_EQ(playing().size(), 1u);
  frame_at(kStart + 1700);
  EXPECT_TRUE(playing().empty()) << "five frames of 100 ms from 1200";
}

TEST_F(SpellHdPlayback, EffectsEndAtTheirLastFrame) {
  define(30, 4, 41.5f);
  spell_hd::start(game, 30, 100, 120, 101, 121);
  spell_hd::start(game, 30, 100, 120, 101, 121);
  // The frame is the elapsed time over 41.5, rounded down: 165 gives 3.97, so the last frame still
  // shows, and 166 gives exactly 4, one past it. The result is the number of effects removed.
  EXPECT_EQ(spell_hd::expire(kStart + 165), 0);  // frame 3
  EXPECT_EQ(spell_hd::expire(kStart - 50), 0) << "a clock behind the start reads as frame 0";
  EXPECT_EQ(spell_hd::expire(kStart + 166), 2);  // frame 4
  EXPECT_TRUE(playing().empty());
}

// A broken list may give no usable frame time; such an effect has nothing to
// play rather than a division by it.
TEST_F(SpellHdPlayback, ARecordWithoutAUsableFrameTimeEndsAtOnce) {
  // NaN compares false with everything, so a check for zero or less would let it through.
  for (float fms : {0.0f, -40.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(fms);
    define(31, 4, fms, {1.0f});
    game.camera.kick = 0.0f;
    spell_hd::start(game, 31, 100, 120, kPlayerX, kPlayerY);
    frame_at(kStart);
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(game.camera.kick, 0.0f);
  }
}

TEST_F(SpellHdPlayback, ShakeFollowsTheFrameAndTheDistance) {
  define(50, 10, 100.0f, {0.0f, 1.0f, 0.04f});
  ConfigManager::get().display.screenShake = true;
  ConfigManager::get().display.reducedMotion = false;
  struct Case {
    int target_dx;
    int target_dy;
    std::int32_t at;  // since the start
    float expected;
  };
  // At 150 ms frame 1 applies, with strength 1.0; six tiles away leave 0.5 of it and twelve leave
  // none. Frame 2's 0.04 is too weak to count, and frame 3 has no entry.
  const Case cases[] = {
      {6, 0, 150, 0.5f},   {0, -6, 150, 0.5f}, {12, 0, 150, 0.0f}, {3, 13, 150, 0.0f},
      {0, 0, 50, 0.0f},    {0, 0, 250, 0.0f},  {0, 0, 350, 0.0f},  {0, 0, 150, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target_dx << ", " << c.target_dy << " at " << c.at);
    playing().clear();
    game.camera.kick = 0.0f;
    now = kStart;
    // The caster stands twenty tiles from the player in x, so the full 1.0 of the last case shows
    // that distance is taken from the target.
    spell_hd::start(game, 50, 100, 120, kPlayerX + c.target_dx, kPlayerY + c.target_dy);
    frame_at(kStart + c.at);
    EXPECT_FLOAT_EQ(game.camera.kick, c.expected);
  }
}

TEST_F(SpellHdPlayback, ShakeHonoursTheSettingsAndNeverLowersTheStrength) {
  define(50, 10, 100.0f, {0.0f, 1.0f});
  spell_hd::start(game, 50, 100, 120, kPlayerX + 6, kPlayerY);
  ConfigManager::get().display.reducedMotion = true;
  frame_at(kStart + 150);
  EXPECT_EQ(game.camera.kick, 0.0f);
  ConfigManager::get().display.reducedMotion = false;
  ConfigManager::get().display.screenShake = false;
  frame_at(kStart + 150);
  EXPECT_EQ(game.camera.kick, 0.0f);
  ConfigManager::get().display.screenShake = true;
  game.camera.kick = 0.8f;
  frame_at(kStart + 150);
  EXPECT_FLOAT_EQ(game.camera.kick, 0.8f);
  // The effect offers 0.5 at this distance. It left 0.8 alone and replaces 0.3, so the larger
  // value wins and nothing is added up.
  game.camera.kick = 0.3f;
  frame_at(kStart + 150);
  EXPECT_FLOAT_EQ(game.camera.kick, 0.5f);
}

TEST_F(SpellHdPlayback, MapChangeClearsTheList) {
  // The effect lasts ten seconds, so within these 20 ms the new map key is the one reason for the
  // list to empty.
  define(50, 100);
  frame_at(kStart);
  spell_hd::start(game, 50, 100, 120, 101, 121);
  frame_at(kStart + 10);
  EXPECT_EQ(playing().size(), 1u);
  game.map_key = "zazuvi";
  frame_at(kStart + 20);
  EXPECT_TRUE(playing().empty());
}

TEST_F(SpellHdPlayback, BurningTileCastsAreRememberedForAMinute) {
  define(40, 10);
  define(41, 10);
  RecordingSprite& variant = define(100, 10, 100.0f, {}, false);
  cast(100, 120, 101, 121, 40, 40);
  EXPECT_EQ(variant.async_loads().size(), 1u) << "the looping variant starts loading";
  now = kStart + 30000;
  cast(100, 120, 102, 122, 40, 41);
  now = kStart + 60000;
  cast(100, 120, 103, 123, 40, 40);
  ASSERT_EQ(spell_hd::recent_casts().size(), 3u) << "60 s is still recent";
  now = kStart + 60001;
  // The first cast is now 60001 ms old and is dropped while this one joins, so three remain and
  // index 0 is the cast made at 30000.
  cast(100, 120, 104, 124, 40, 41);
  const auto& recent = spell_hd::recent_casts();
  ASSERT_EQ(recent.size(), 3u);
  EXPECT_EQ(recent[0].spell, 41);
  EXPECT_EQ(recent[0].x, 102);
  EXPECT_EQ(recent[0].time, kStart + 30000);
  EXPECT_EQ(recent[2].y, 124);
}

TEST_F(SpellHdPlayback, GameMasterPreviewLoadsOrShowsAroundThePlayer) {
  player.is_game_master = 1;
  player.object_id = 77;
  define(5, 10);
  define(7, 10);
  RecordingSprite& unready = define(9, 10, 100.0f, {}, false);
  EXPECT_EQ(command("/fxhd load"), "HD spells loading: 3");
  EXPECT_TRUE(playing().empty());
  EXPECT_EQ(unready.async_loads().size(), 1u);

  EXPECT_EQ(command("/fxhd 7"), "HD spells shown: 1");
  ASSERT_EQ(playing().size(), 1u);
  // Read this before the next command runs: showing more spells can grow the list and leave the
  // reference dangling.
  const spell_hd::instance& shown = playing()[0];
  EXPECT_EQ(shown.spell, 7);
  EXPECT_EQ(shown.caster_x, kPlayerX + 3);
  EXPECT_EQ(shown.caster_y, kPlayerY + 5);
  EXPECT_EQ(shown.target_x, kPlayerX);
  EXPECT_EQ(shown.target_y, kPlayerY);
  EXPECT_EQ(shown.target_id, 77);
  EXPECT_EQ(shown.caster_id, 0);
  EXPECT_FALSE(shown.pending);

  EXPECT_EQ(command("/fxhd 9"), "HD spells shown: 0") << "not ready: only preloaded";
  // Without a number every ready spell is shown, here 5 and 7; with the earlier 7 that makes three
  // playing.
  EXPECT_EQ(command("/fxhd"), "HD spells shown: 2");
  EXPECT_EQ(playing().size(), 3u);
  game.player = nullptr;
  EXPECT_EQ(spell_hd::show_around_player(game, -1), 0);
  game.player = &player;
}

TEST_F(SpellHdPlayback, PreloadPassFollowsKnownSpellsOrTheMemoryTier) {
  RecordingSprite& known = define(5, 10, 100.0f, {}, false);
  RecordingSprite& unknown = define(6, 10, 100.0f, {}, false);
  RecordingSprite& variant = define(101, 10, 100.0f, {}, false);
  player.spells_known[5] = 1;
  // Spell 41 has no record here; knowing it is what loads its looping variant, 101.
  player.spells_known[41] = 1;
  map3d::kept_visited_maps() = 0;
  frame_at(kStart);
  EXPECT_EQ(known.async_loads().size(), 1u);
  EXPECT_EQ(unknown.async_loads().size(), 0u);
  EXPECT_EQ(variant.async_loads().size(), 1u);
  map3d::kept_visited_maps() = 3;
  frame_at(kStart + 5000);
  EXPECT_EQ(unknown.async_loads().size(), 0u) << "the pass ran once";

  // A fresh start on a machine with memory to spare loads every spell.
  spell_hd::playback() = {};
  // Resetting the playback state lets the pass run again. The kept map count is still 3, so spell
  // 6 loads although the player does not know it.
  frame_at(kStart + 10000);
  EXPECT_EQ(unknown.async_loads().size(), 1u);
}

}  // namespace
