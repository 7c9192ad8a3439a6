// The hero aura's timers on a fake effect clock: casts, burst reports, the
// berserk flag as it is seen, the fades, and the wiring the game installs.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/media/audio_manager.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/screen/world_event_handlers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace effects = qm::shared::effects;
using effects::HeroAura;

// Tests place their objects within a few tiles of this pivot, such as (110, 205); a tile 81
// columns to the right of it serves as one outside the map window.
constexpr int kPivotX = 100;
constexpr int kPivotY = 200;

// Head, body, arms, leggings.
using Pieces = std::array<std::int16_t, 4>;
constexpr Pieces kTier1Set = {400, 411, 403, 407};       // set code 1, kind 1
constexpr Pieces kTier3Family3 = {965, 1598, 966, 967};  // set code 9

// Stores the low byte first, so 400 (0x190) becomes 0x90, 0x01 and -1 becomes 0xFF, 0xFF.
void put16(std::uint8_t* at, int v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

// The appearance block with the four armour pieces in their words.
std::array<std::uint8_t, kMapDrawingBytes> drawing_with(const Pieces& pieces) {
  std::array<std::uint8_t, kMapDrawingBytes> drawing{};
  for (std::size_t s = 0; s < 4; ++s) {
    // The pieces land in the words at 28, 32, 36 and 40, each followed by a word of -1. The rest
    // of the block stays zero.
    put16(drawing.data() + 28 + 4 * s, pieces[s]);
    put16(drawing.data() + 30 + 4 * s, -1);
  }
  return drawing;
}

class HeroAuraState : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock must be replaced before anything reads the time. It starts at 0 and is then moved
    // to 1000, so that stamps taken in the tests are not 0; a fade_start of 0 means that no fade
    // is running.
    effects::set_effect_clock_source([this] { return clock; });
    ASSERT_EQ(effects::get_time_ms(), 0);
    advance(1000);
    qm::shared::render::set_screen_layout(800, 600);
    HeroAura::reset_sprite_set(true);
    // Set after the reset. Tests of the path without sprites turn the flag off again themselves.
    HeroAura::sprite_set().loaded = true;
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kPivotX, kPivotY);
    // The audio manager is a singleton, so requests from an earlier test would otherwise be
    // counted here.
    AudioManager::instance().clear_sound_requests();
  }
  void TearDown() override {
    HeroAura::reset_sprite_set();
    // The installed lambda captures this fixture, so it has to be dropped before the fixture is
    // destroyed.
    effects::set_effect_clock_source({});
  }

  void advance(std::int64_t ms) { clock += std::chrono::milliseconds(ms); }
  // Narrowed to 32 bits so that it compares directly with the stamps kept in the aura states.
  static std::uint32_t now() { return static_cast<std::uint32_t>(effects::get_time_ms()); }

  static CEntityRenderState player(const char* name, const Pieces& pieces, bool berserk) {
    CEntityRenderState s;
    s.owner_type = 1;
    // The copy stops one byte before the end of the array, which leaves room for the terminator.
    std::strncpy(s.name.data(), name, s.name.size() - 1);
    s.equipment[kPairHead].item_id = pieces[0];
    s.equipment[kPairBody].item_id = pieces[1];
    s.equipment[kPairArms].item_id = pieces[2];
    s.equipment[kPairLeggings].item_id = pieces[3];
    s.berserk = berserk ? 1 : 0;
    s.direction = 3;
    return s;
  }

  // The object id is 7 in each call. The default type 1 stands for a player; one test passes 50 to
  // get an object that is not a player.
  void place(int x, int y, const std::string& name, const Pieces& pieces, int type = 1) {
    const auto drawing = drawing_with(pieces);
    std::array<std::uint8_t, kMapAppearanceBytes> status{};
    ASSERT_TRUE(game.map_data->update_object(7, x, y, static_cast<std::uint16_t>(type), 3,
                                             drawing.data(), status.data(), name, 0, 0, 0, 0, 0, 0,
                                             -1, 0, true));
  }

  // True means that the aura takes the place of the plain berserk glow, even while it is only
  // waiting or has faded to nothing. False means that the plain glow is to be drawn.
  bool draws(const CEntityRenderState& s) { return HeroAura::draw(game, s, 10, 20, -1, false); }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::chrono::steady_clock::time_point clock{};
};

TEST(HeroAuraKinds, SetCodesGiveTheirKinds) {
  // Kind 0 means no aura. Codes 1, 2 and 7 share kind 1, codes 3, 4 and 8 share kind 2, and codes
  // 5 and 6 give kind 3. Code 9 has no kind, which later tests use as a full set without an aura.
  const struct {
    int code;
    int kind;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2},
               {5, 3},  {6, 3}, {7, 1}, {8, 2}, {9, 0}, {10, 0}};
  for (const auto& c : cases) EXPECT_EQ(HeroAura::kind_for_set(c.code), c.kind) << c.code;
}

TEST_F(HeroAuraState, OnlyBurstSpellsSetPending) {
  // A spell that is not a burst spell creates no entry for an unknown name, and an empty name is
  // ignored even with a burst spell.
  HeroAura::note_cast("Ana", 66);
  EXPECT_EQ(HeroAura::states().count("Ana"), 0u);
  HeroAura::note_cast("", 50);
  EXPECT_TRUE(HeroAura::states().empty());
  HeroAura::note_cast("Ana", 50);
  for (const int spell : {50, 52, 68}) {
    // For a name that already has an entry, another spell clears pending. Each round therefore
    // starts from 0, and the 10 ms step makes the new cast_time differ from the one before.
    HeroAura::note_cast("Ana", 66);
    ASSERT_EQ(HeroAura::states().at("Ana").pending, 0) << spell;
    advance(10);
    HeroAura::note_cast("Ana", spell);
    EXPECT_EQ(HeroAura::states().at("Ana").pending, 1) << spell;
    EXPECT_EQ(HeroAura::states().at("Ana").cast_time, now()) << spell;
  }
}

TEST_F(HeroAuraState, ACastPrunesIdleEntriesOnceTheMapIsFull) {
  // The loop runs to 256 inclusive and so makes 257 entries. After more than 60 seconds the next
  // cast drops the idle ones, but p1 stays because its berserk was seen; with Ana that leaves two.
  for (int i = 0; i <= 256; ++i) HeroAura::note_cast("p" + std::to_string(i), 50);
  HeroAura::states().at("p1").berserk_seen = 1;
  advance(60001);
  HeroAura::note_cast("Ana", 50);
  EXPECT_EQ(HeroAura::states().size(), 2u);
  EXPECT_EQ(HeroAura::states().count("p1"), 1u);
}

TEST_F(HeroAuraState, ABurstWithinTheCastWindowStartsTheAuraAndItsSound) {
  // The camera is in pixels at 32 to a tile, so it stands at tile (100, 200). The centre of the
  // 800 x 600 layout is then tile (112, 209).
  game.camera.x = 3200;
  game.camera.y = 6400;
  place(110, 205, "Ana", kTier1Set);
  HeroAura::note_cast("Ana", 50);
  // One millisecond inside the cast window; the next test shows that 15000 is already too late.
  advance(14999);
  EXPECT_TRUE(HeroAura::start_burst(game, 110, 205));
  const effects::AuraState& s = HeroAura::states().at("Ana");
  EXPECT_EQ(s.pending, 0);
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(s.active_kind, 1);
  EXPECT_EQ(s.burst_kind, 1);
  EXPECT_EQ(s.burst_start, now());
  EXPECT_EQ(s.burst_on, 1);
  const auto& sounds = AudioManager::instance().sound_requests();
  ASSERT_FALSE(sounds.empty());
  // Centre tile (112, 209): 4 tiles away; pan (3520 - 3200 - 400 + 16) / 4.
  EXPECT_EQ(sounds.back().category, 2);
  EXPECT_EQ(sounds.back().sound_id, 5);
  EXPECT_EQ(sounds.back().distance, 4);
  // Here 3520 is column 110 times 32 and 400 is half the layout width. The sum is -64, and a
  // quarter of it is -16: negative, as the player stands left of the centre.
  EXPECT_EQ(sounds.back().pan, -16);
}

TEST_F(HeroAuraState, ABurstThatIsNotGrantedStillResolvesTheStart) {
  const struct {
    const char* name;
    std::int64_t after_cast;
    Pieces pieces;
    bool loaded;
  } cases[] = {
      {"late", 15000, kTier1Set, true},
      {"no set", 10, {400, 411, 401, 407}, true},
      {"code 9", 10, kTier3Family3, true},
      {"not loaded", 10, kTier1Set, false},
  };
  for (const auto& c : cases) {
    // Starts each case without an entry, so that active and active_time can only come from this
    // round's call.
    HeroAura::states().clear();
    HeroAura::sprite_set().loaded = c.loaded;
    place(110, 205, "Ana", c.pieces);
    HeroAura::note_cast("Ana", 52);
    advance(c.after_cast);
    AudioManager::instance().clear_sound_requests();
    EXPECT_FALSE(HeroAura::start_burst(game, 110, 205)) << c.name;
    // A refused burst still marks the start as settled: pending is cleared and active is set, but
    // with kind 0. The player is then no longer waiting for a burst, and no aura is shown.
    const effects::AuraState& s = HeroAura::states().at("Ana");
    EXPECT_EQ(s.pending, 0) << c.name;
    EXPECT_EQ(s.active, 1) << c.name;
    EXPECT_EQ(s.active_kind, 0) << c.name;
    EXPECT_EQ(s.active_time, now()) << c.name;
    EXPECT_EQ(s.burst_kind, 0) << c.name;
    EXPECT_TRUE(AudioManager::instance().sound_requests().empty()) << c.name;
  }
}

TEST_F(HeroAuraState, ABurstNeedsANamedPlayerWithAnEntryInTheWindow) {
  place(110, 205, "Mob", kTier1Set, 50);
  // The entry exists, but the object on the tile is not a player. The call returns before it
  // touches the entry, so active stays 0, unlike a refused burst of a real player.
  HeroAura::note_cast("Mob", 50);
  EXPECT_FALSE(HeroAura::start_burst(game, 110, 205));
  EXPECT_EQ(HeroAura::states().at("Mob").active, 0);
  place(111, 205, "Bo", kTier1Set);
  EXPECT_FALSE(HeroAura::start_burst(game, 111, 205));  // no cast, no entry
  EXPECT_FALSE(HeroAura::start_burst(game, kPivotX + 81, kPivotY));
  // A burst report may arrive while there is no map, so start_burst has to cope with a null
  // map_data.
  game.map_data.reset();
  EXPECT_FALSE(HeroAura::start_burst(game, 110, 205));
}

TEST_F(HeroAuraState, APlayerMetAlreadyBerserkShowsTheAuraAtOnce) {
  // There is no cast and no earlier sighting without berserk, so no burst can be expected. The
  // aura starts at full strength instead of waiting.
  const CEntityRenderState ana = player("Ana", kTier1Set, true);
  EXPECT_TRUE(HeroAura::is_active(ana));
  EXPECT_TRUE(draws(ana));
  EXPECT_EQ(HeroAura::states().at("Ana").shown_kind, 1);
  EXPECT_FLOAT_EQ(HeroAura::states().at("Ana").last_alpha, 1.0f);
}

TEST_F(HeroAuraState, SetCodeNineAndMissingSetsNeverShow) {
  const CEntityRenderState nine = player("Ana", kTier3Family3, true);
  EXPECT_FALSE(HeroAura::is_active(nine));
  EXPECT_FALSE(draws(nine));
  // Neither is_active nor draw may leave an entry behind for a set without a kind, and the same
  // goes for an owner that is not a player.
  EXPECT_TRUE(HeroAura::states().empty());
  CEntityRenderState monster = player("Mob", kTier1Set, true);
  monster.owner_type = 50;
  EXPECT_FALSE(draws(monster));
  EXPECT_TRUE(HeroAura::states().empty());
}

TEST_F(HeroAuraState, WithoutTheSpriteSetThePlainGlowStays) {
  HeroAura::sprite_set().loaded = false;
  const CEntityRenderState ana = player("Ana", kTier1Set, true);
  EXPECT_FALSE(draws(ana));
  // The state still runs.
  EXPECT_EQ(HeroAura::states().at("Ana").berserk_seen, 1);
}

TEST_F(HeroAuraState, ABerserkStartedInViewWaitsForItsBurst) {
  CEntityRenderState ana = player("Ana", kTier1Set, false);
  // The cast sets pending and the first draw sees Ana without berserk. Together they make the
  // later change of the flag count as a start in view, which waits for a burst report.
  HeroAura::note_cast("Ana", 50);
  EXPECT_FALSE(draws(ana));
  ana.berserk = 1;
  EXPECT_TRUE(draws(ana));  // waiting: no plain glow yet
  EXPECT_TRUE(HeroAura::is_active(ana));
  // The wait lasts 1500 ms from the draw that first saw the flag: at 1499 the glow is still held
  // back, and at 1500 the start is settled with kind 0, just as after a refused burst.
  advance(1499);
  EXPECT_TRUE(draws(ana));
  advance(1);
  EXPECT_FALSE(draws(ana));
  EXPECT_FALSE(HeroAura::is_active(ana));
  EXPECT_EQ(HeroAura::states().at("Ana").active, 1);
  EXPECT_EQ(HeroAura::states().at("Ana").active_kind, 0);
}

TEST_F(HeroAuraState, ABurstStartedAuraFadesOutFromFortySeconds) {
  place(110, 205, "Ana", kTier1Set);
  CEntityRenderState ana = player("Ana", kTier1Set, false);
  HeroAura::note_cast("Ana", 68);
  EXPECT_FALSE(draws(ana));
  ana.berserk = 1;
  EXPECT_TRUE(draws(ana));
  advance(300);
  ASSERT_TRUE(HeroAura::start_burst(game, 110, 205));
  const effects::AuraState& s = HeroAura::states().at("Ana");
  // Times count from the burst. The alpha falls in a straight line from 40000 to 45000 ms, so
  // 42500 gives 0.5. At 0 draw still returns true, which keeps the plain glow away while the
  // berserk flag is set.
  const struct {
    std::int64_t at;
    float alpha;
  } cases[] = {{0, 1.0f}, {3001, 1.0f}, {40000, 1.0f}, {42500, 0.5f}, {45000, 0.0f}, {50000, 0.0f}};
  std::int64_t t = 0;
  for (const auto& c : cases) {
    // The table holds absolute times but advance takes a step, so the time already passed is
    // subtracted: from 3001 to 40000 the clock moves 36999 ms.
    advance(c.at - t);
    t = c.at;
    EXPECT_TRUE(draws(ana)) << c.at;
    EXPECT_NEAR(s.last_alpha, c.alpha, 1e-4f) << c.at;
  }
  // The burst animation ended after 3 s.
  EXPECT_EQ(s.burst_kind, 0);
}

TEST_F(HeroAuraState, AnEndedBerserkStopsShowing) {
  CEntityRenderState ana = player("Ana", kTier1Set, true);
  ASSERT_TRUE(draws(ana));
  ana.berserk = 0;
  advance(100);
  // Not drawn this time: the fade has nothing to run, the aura is put away.
  EXPECT_FALSE(draws(ana));
  // The draws helper gets no fade here, in contrast to the object pass test at the end, where
  // shown_kind stays 1 for a while after the flag is gone.
  EXPECT_EQ(HeroAura::states().at("Ana").shown_kind, 0);
  EXPECT_EQ(HeroAura::states().at("Ana").berserk_seen, 0);
}

TEST(HeroAuraBurst, SheetFramesLastThirtyThreeMilliseconds) {
  // Two rects, one for each layer, make up a frame, so the index is elapsed / 33 * 2 + layer: 494
  // ms is frame 14, giving 28 and 29. The frame count is rects / 2, so an odd last rect is never
  // used: 31 rects still end at 495 ms, while 32 have a frame 15 with index 31.
  const struct {
    std::size_t rects;
    std::uint32_t elapsed;
    int layer;
    int index;
  } cases[] = {{30, 0, 0, 0},    {30, 0, 1, 1},    {30, 32, 1, 1},   {30, 33, 0, 2},
               {30, 494, 0, 28}, {30, 494, 1, 29}, {30, 495, 0, -1}, {30, 495, 1, -1},
               {0, 0, 0, -1},    {1, 0, 0, -1},    {31, 495, 0, -1}, {32, 495, 1, 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(HeroAura::burst_rect_index(c.rects, c.elapsed, c.layer), c.index)
        << c.rects << " " << c.elapsed << " " << c.layer;
  }
}

TEST(HeroAuraMonster, EmitterScaleFollowsTheFrameHeight) {
  // The cases fit height / 61 held between 1 and 4: 122 gives 2, 400 would give about 6.6 and is
  // cut to 4, and 40 or 0 is raised to 1. The bias is 0.3 once the scale is above 1, otherwise 0.
  const struct {
    int height;
    float scale, bias;
  } cases[] = {{244, 4.0f, 0.3f}, {400, 4.0f, 0.3f}, {122, 2.0f, 0.3f},
               {61, 1.0f, 0.0f},  {40, 1.0f, 0.0f},  {0, 1.0f, 0.0f}};
  for (const auto& c : cases) {
    // Starts at a value that no case expects, so a call that failed to write the bias would show.
    float bias = -1.0f;
    EXPECT_FLOAT_EQ(HeroAura::monster_emitter_scale(c.height, bias), c.scale) << c.height;
    EXPECT_FLOAT_EQ(bias, c.bias) << c.height;
  }
}

TEST_F(HeroAuraState, AMonsterEntryGoesNineHundredMillisecondsAfterItTurnsInactive) {
  // Not loaded: the timers run without drawing.
  HeroAura::sprite_set().loaded = false;
  // An inactive monster without an entry must not get one, or each monster on screen would be
  // tracked.
  HeroAura::draw_monster_aura(game, 9, 0, 0, -1, 0, false);
  EXPECT_TRUE(HeroAura::monster_states().empty());
  HeroAura::draw_monster_aura(game, 9, 0, 0, -1, 0, true);
  ASSERT_EQ(HeroAura::monster_states().count(9), 1u);
  advance(50);
  // The first inactive draw after an active one stamps the fade; later inactive draws leave the
  // stamp alone, so the 900 ms run from here.
  HeroAura::draw_monster_aura(game, 9, 0, 0, -1, 0, false);
  EXPECT_EQ(HeroAura::monster_states().at(9).fade_start, now());
  advance(899);
  HeroAura::draw_monster_aura(game, 9, 0, 0, -1, 0, false);
  EXPECT_EQ(HeroAura::monster_states().count(9), 1u);
  // Active again: the fade is called off.
  HeroAura::draw_monster_aura(game, 9, 0, 0, -1, 0, true);
  EXPECT_EQ(HeroAura::monster_states().at(9).fade_start, 0u);
  // The fade starts anew from this moment. The 899 ms that passed before the monster became active
  // again do not count, so it takes another full 900.
  HeroAura::draw_monster_aura(game, 9, 0, 0, -1, 0, false);
  advance(900);
  HeroAura::draw_monster_aura(game, 9, 0, 0, -1, 0, false);
  EXPECT_TRUE(HeroAura::monster_states().empty());
}

// --- through the game's own wiring

std::vector<std::uint8_t> world_cast(int x, int y, int kind) {
  std::vector<std::uint8_t> m(18, 0);
  const std::uint32_t id = world_events::kMsgWorldEvent;
  for (int i = 0; i < 4; ++i)
    m[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
  // After the four id bytes, low byte first, come the event at 4, the tile at 6 and 8 and the
  // effect kind at 14. Bytes not written stay zero.
  put16(m.data() + 4, world_events::kEventCast);
  put16(m.data() + 6, x);
  put16(m.data() + 8, y);
  put16(m.data() + 14, kind);
  return m;
}

// The object event's full player form and its short cast form.
std::vector<std::uint8_t> object_event(std::size_t size, int event, int id) {
  std::vector<std::uint8_t> m(size, 0);
  const std::uint32_t kind = 0x0FA314D7;
  for (int i = 0; i < 4; ++i)
    m[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kind >> (8 * i));
  put16(m.data() + 4, event);
  put16(m.data() + 6, id);
  return m;
}

class HeroAuraWiring : public HeroAuraState {
 protected:
  void SetUp() override {
    // The base has to run first, because it creates the map_data that is changed below.
    HeroAuraState::SetUp();
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(game.player, nullptr);
    game.map_data->frame_ms = 5000;
  }
  void TearDown() override {
    // The screen was built with a pointer to this fixture's game, so the manager is reset while
    // the game still exists.
    GameModeManager::instance().reset();
    HeroAuraState::TearDown();
  }

  void appear(int id, int x, int y, const std::string& name, const Pieces& pieces) {
    std::vector<std::uint8_t> m = object_event(165, 0, id);
    put16(m.data() + 8, x);
    put16(m.data() + 10, y);
    put16(m.data() + 12, 1);
    m[14] = 3;
    // The name field runs from byte 15 to 25. A longer name is cut to 11 bytes so that it cannot
    // run into the appearance block at 26, and a shorter one is followed by zeros.
    std::memcpy(m.data() + 15, name.data(), std::min<std::size_t>(name.size(), 11));
    const auto drawing = drawing_with(pieces);
    std::memcpy(m.data() + 26, drawing.data(), drawing.size());
    game.on_object_event(m.data(), m.size());
  }
  void cast(int id, int spell) {
    // The short form carries the object id plus 30000: the player who appeared as 42 casts as
    // 30042.
    std::vector<std::uint8_t> m = object_event(15, 4, id + 30000);
    m[8] = 2;
    put16(m.data() + 9, spell);
    game.on_object_event(m.data(), m.size());
  }
  void world_event(const std::vector<std::uint8_t>& m) {
    world_events::ScreenSide side;
    world_events::on_world_event(game, side, m.data(), m.size());
  }
};

TEST_F(HeroAuraWiring, ACastAndEffect150StartTheBurstThroughTheInstalledHook) {
  // Follows the whole path: the first message puts the name on the map, the cast finds it by
  // object id and sets pending, and effect 150 on the same tile starts the burst. The name is
  // checked first, because the later steps depend on it.
  appear(42, 110, 205, "Ana", kTier1Set);
  ASSERT_EQ(game.map_data->cell_at(110, 205)->name, "Ana");
  cast(42, 50);
  ASSERT_EQ(HeroAura::states().count("Ana"), 1u);
  EXPECT_EQ(HeroAura::states().at("Ana").pending, 1);
  advance(200);
  world_event(world_cast(110, 205, 150));
  const effects::AuraState& s = HeroAura::states().at("Ana");
  EXPECT_EQ(s.burst_kind, 1);
  EXPECT_EQ(s.active_kind, 1);
  ASSERT_FALSE(AudioManager::instance().sound_requests().empty());
  EXPECT_EQ(AudioManager::instance().sound_requests().back().sound_id, 5);
}

TEST_F(HeroAuraWiring, TheObjectPassBerserkGlowAsksTheAura) {
  auto* body = new qm::test::RecordingSprite(12);
  std::vector<qm::test::RecordingSprite::SharedLogEntry> log;
  body->set_log(&log, 1);
  constexpr int kBlock = 16440;
  // The glow looks for its sheet two slots after the body index, so the recording sprite has to
  // sit there for its draws to reach the log.
  game.sprites.set(kBlock + 2, body);
  EquipmentIndices indices;
  indices.body = kBlock;
  HeroAura::note_cast("Ana", 50);
  CEntityRenderState ana = player("Ana", kTier1Set, false);
  // Seen without berserk, then berserk in view: the aura waits for its burst
  // and the plain glow is held back.
  game.draw_berserk_glow(indices, ana, 10, 20);
  ana.berserk = 1;
  game.draw_berserk_glow(indices, ana, 10, 20);
  ASSERT_EQ(HeroAura::states().count("Ana"), 1u);
  // The flag is recorded although nothing is drawn, and from that draw the wait of 1500 ms is
  // counted.
  EXPECT_EQ(HeroAura::states().at("Ana").berserk_seen, 1);
  EXPECT_TRUE(log.empty());
  // The wait ran out: the plain glow comes back.
  advance(1500);
  game.draw_berserk_glow(indices, ana, 10, 20);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(HeroAuraWiring, TheObjectPassLetsTheAuraFadeOutAfterTheBerserk) {
  auto* body = new qm::test::RecordingSprite(12);
  constexpr int kBlock = 16440;
  game.sprites.set(kBlock + 2, body);
  EquipmentIndices indices;
  indices.body = kBlock;
  CEntityRenderState ana = player("Ana", kTier1Set, true);
  // Ana is met already berserk, so the aura shows at once and there is something to fade later.
  game.draw_berserk_glow(indices, ana, 10, 20);
  ASSERT_EQ(HeroAura::states().at("Ana").shown_kind, 1);
  ana.berserk = 0;
  advance(100);
  game.draw_berserk_glow(indices, ana, 10, 20);
  // Still shown, fading, though the berserk flag is gone.
  EXPECT_EQ(HeroAura::states().at("Ana").shown_kind, 1);
  EXPECT_NE(HeroAura::states().at("Ana").fade_start, 0u);
  // The fade began with the draw at 100 ms, so 900 ms later it has run out and the aura is put
  // away.
  advance(900);
  game.draw_berserk_glow(indices, ana, 10, 20);
  EXPECT_EQ(HeroAura::states().at("Ana").shown_kind, 0);
}

}  // namespace
