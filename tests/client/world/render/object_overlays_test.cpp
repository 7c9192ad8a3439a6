// The overlays around a drawn object, recorded on their effect sheets, the
// quest marker's text, the floating-text anchors and the blink trail.
#include "client/world/render/object_overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/sprite_fx/object_effect_hooks.h"
#include "client/effects/character/object_mounts.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RecordingSprite;

// With type 50 the block starts at 16440 + 50 * 56 = 19240. The body sheet sits at kBlock + 2 =
// 19242, which is the sheet the body overlays use for the fixture's direction 3.
constexpr int kType = 50;
constexpr int kBlock = 16440 + kType * 56;
// Effect sheets are logged under their own number, from 0 up, so a negative tag cannot be confused
// with any of them.
constexpr int kBodyTag = -1;
constexpr int kX = 100;
constexpr int kY = 200;

// One recorded draw, reduced to what the overlay tables fix.
struct Seen {
  // The tag the sheet was logged under: an effect number, or kBodyTag for the body sprite.
  int sheet;
  int x, y, frame;
  float alpha;
  std::uint32_t blend;
  bool tint;
  int r, g, b;
  // Compares every field exactly, alpha included, so expected alphas have to be the same float
  // literals the drawing uses.
  bool operator==(const Seen&) const = default;
};

// gtest finds this by argument-dependent lookup and prints readable draws when a comparison fails,
// in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{sheet " << s.sheet << " at " << s.x << "," << s.y << " frame " << s.frame
             << " alpha " << s.alpha << " blend " << s.blend << " tint " << s.tint << " " << s.r
             << "," << s.g << "," << s.b << "}";
}

// Expects tint off and the colour at 0, 0, 0. Because equality covers all fields, an untinted draw
// that leaves a colour behind does not match.
Seen plain(int sheet, int x, int y, int frame, float alpha, std::uint32_t blend = 0) {
  return {sheet, x, y, frame, alpha, blend, false, 0, 0, 0};
}
Seen tinted(int sheet, int x, int y, int frame, float alpha, std::uint32_t blend, int r, int g,
            int b) {
  return {sheet, x, y, frame, alpha, blend, true, r, g, b};
}

// Members are public: the table's set-up lambdas reach them.
class ObjectOverlays : public ::testing::Test {
 public:
  void SetUp() override {
    // Each sheet gets 40 frames, so the modulus in an expected frame shows the table's own length:
    // 100 % 21 is 16, while 100 % 40 would be 20.
    for (int n : {0, 26, 27, 45, 72, 73, 79, 80, 81, 85, 87, 106, 107, 148, 149, 150, 205, 207}) {
      effect(n, 40);
    }
    auto* body = new RecordingSprite(12);
    // The body shares the effect sheets' log, which keeps the drawing order across sheets visible.
    body->set_log(&log, kBodyTag);
    game.sprites.set(kBlock + 2, body);
    ObjectEffectHooks hooks;
    hooks.hero_effects = [this](const CEntityRenderState&, int x, int y) {
      calls.push_back("hero effects " + std::to_string(x) + "," + std::to_string(y));
    };
    // The return value tells the berserk glow whether the aura sheet was drawn in its place; tests
    // choose it through hero_aura_draws.
    hooks.hero_aura = [this](const CEntityRenderState&, int, int, int sprite, bool on) {
      calls.push_back("hero aura " + std::to_string(sprite) + (on ? " on" : " off"));
      return hero_aura_draws;
    };
    hooks.icon_ground_effect = [this](std::uint16_t id, int x, int y, int h) {
      calls.push_back("ground effect " + std::to_string(id) + " " + std::to_string(x) + "," +
                      std::to_string(y) + " h" + std::to_string(h));
    };
    set_object_effect_hooks(hooks);
    state.object_id = 7;
    state.owner_type = kType;
    state.direction = 3;
    state.frame = 5;
    indices.body = kBlock;
  }
  // Mount records live outside the fixture, so they would otherwise reach the next test.
  void TearDown() override { clear_object_mounts(); }

  // Puts a fresh recording sheet under number n in place of the one there. The table uses it both
  // to shorten a sheet for one case and to restore it afterwards.
  RecordingSprite* effect(int n, int frames) {
    auto* sheet = new RecordingSprite(frames);
    sheet->set_log(&log, n);
    game.effect_sprites.set(static_cast<std::uint64_t>(n), sheet);
    return sheet;
  }

  // Flattens the log in drawing order, so comparing vectors also checks which sheet lies on top.
  std::vector<Seen> seen() const {
    std::vector<Seen> out;
    for (const auto& e : log) {
      const auto& p = e.draw.params;
      out.push_back({e.tag, e.draw.x, e.draw.y, e.draw.frame, p.alpha, p.blend_mode, p.tint,
                     p.tint_r, p.tint_g, p.tint_b});
    }
    return out;
  }

  // Members are constructed in this order and destroyed in reverse, so statics and home are ready
  // before game is built and outlast it.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::vector<RecordingSprite::SharedLogEntry> log;
  std::vector<std::string> calls;
  bool hero_aura_draws = false;
  CEntityRenderState state;
  EquipmentIndices indices;
};

TEST_F(ObjectOverlays, SpriteOverlayTable) {
  // One row: setup changes the fixture or a copy of the state, draw calls the overlay under test,
  // and expected lists the draws in order. An empty list means nothing may be drawn.
  struct Case {
    const char* name;
    std::function<void(ObjectOverlays&, CEntityRenderState&)> setup;
    std::function<void(CGame&, const EquipmentIndices&, const CEntityRenderState&)> draw;
    std::vector<Seen> expected;
  };
  const auto circle = [](CGame& g, const EquipmentIndices&, const CEntityRenderState& s) {
    g.draw_ground_circle(s, kX, kY);
  };
  const auto aura = [](CGame& g, const EquipmentIndices& i, const CEntityRenderState& s) {
    // The time 1250 gives animation step 12 at 100 ms a step, which the aura rows then reduce by
    // the sheet's frame count.
    g.draw_hero_aura(i, s, kX, kY, 1250);
  };
  const auto berserk = [](CGame& g, const EquipmentIndices& i, const CEntityRenderState& s) {
    g.draw_berserk_glow(i, s, kX, kY);
  };
  const auto frozen = [](CGame& g, const EquipmentIndices& i, const CEntityRenderState& s) {
    g.draw_frozen_overlay(i, s, kX, kY);
  };
  const auto marker = [](CGame& g, const EquipmentIndices&, const CEntityRenderState& s) {
    g.draw_marker_overlay(s, kX, kY);
  };
  const Case cases[] = {
      {"ring switch, long sheet: frames from 4 on",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         // The first four frames are skipped and the counter runs over the other six: 4 + 7 % (10
         // - 4) = 5.
         t.effect(26, 10);
         s.ground_circle = 1;
         s.ring_counter = 7;
       },
       circle,
       {plain(26, kX, kY, 5, 0.95f)}},
      {"ring switch, short sheet: every frame",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         // With three frames there is nothing left after skipping four, so the counter wraps over
         // the whole sheet: 7 % 3 = 1.
         t.effect(26, 3);
         s.ground_circle = 1;
         s.ring_counter = 7;
       },
       circle,
       {plain(26, kX, kY, 1, 0.95f)}},
      {"ring switch without sheet 26",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         t.game.effect_sprites.erase(26);
         s.ground_circle = 1;
       },
       circle,
       {}},
      {"ring kind 1 replaces the switch's ring",
       [](ObjectOverlays&, CEntityRenderState& s) {
         // The switch is on too, yet a single draw is expected. Its frame is the bare counter, 3,
         // where the switch's own ring would show 4 + 3 = 7.
         s.ground_circle = 1;
         s.ring_kind = 1;
         s.ring_counter = 3;
       },
       circle,
       {plain(26, kX, kY, 3, 0.5f)}},
      {"ring kind 2 adds sheet 27",
       [](ObjectOverlays&, CEntityRenderState& s) {
         // The switch's ring stays at frame 7 on sheet 26, and the kind's ring follows on sheet 27
         // at the bare counter.
         s.ground_circle = 1;
         s.ring_kind = 2;
         s.ring_counter = 3;
       },
       circle,
       {plain(26, kX, kY, 4 + 3 % 36, 0.95f), plain(27, kX, kY, 3, 0.5f)}},
      {"ring kind 3 is no ring", [](ObjectOverlays&, CEntityRenderState& s) { s.ring_kind = 3; },
       circle, {}},
      {"negative ring counter",
       [](ObjectOverlays&, CEntityRenderState& s) {
         // Both rings are asked for, and a counter below zero has to stop both before it becomes a
         // frame index.
         s.ground_circle = 1;
         s.ring_kind = 2;
         s.ring_counter = -1;
       },
       circle,
       {}},
      {"ring counter past the sheet",
       [](ObjectOverlays&, CEntityRenderState& s) {
         // A 40-frame sheet ends at frame 39. The kind's ring does not wrap its counter, so 40
         // draws nothing.
         s.ring_kind = 2;
         s.ring_counter = 40;
       },
       circle,
       {}},
      {"hero aura colour 3",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         t.effect(207, 8);
         // The high bit switches the aura on and the low bits pick the colour. Step 12 on eight
         // frames gives frame 4. The later rows drop the switch bit, or use colours 0 and 13,
         // which lie just outside the accepted numbers.
         s.hero_aura = 0x80 | 3;
       },
       aura,
       {tinted(207, kX, kY, 12 % 8, 0.5f, 1, 80, 220, 255)}},
      {"hero aura colour 12",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         t.effect(207, 8);
         s.hero_aura = 0x80 | 12;
       },
       aura,
       {tinted(207, kX, kY, 4, 0.5f, 1, 95, 227, 214)}},
      {"hero aura switched off", [](ObjectOverlays&, CEntityRenderState& s) { s.hero_aura = 3; },
       aura, {}},
      {"hero aura colour 0", [](ObjectOverlays&, CEntityRenderState& s) { s.hero_aura = 0x80; },
       aura, {}},
      {"hero aura colour 13",
       [](ObjectOverlays&, CEntityRenderState& s) { s.hero_aura = 0x80 | 13; }, aura, {}},
      {"hero aura on map team",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         // Colour 1 with the switch bit set is a valid aura, so the map key is what holds it back
         // here.
         t.game.map_key = "team";
         s.hero_aura = 0x81;
       },
       aura,
       {}},
      {"hero aura on map fightzone8",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         t.game.map_key = "fightzone8";
         s.hero_aura = 0x81;
       },
       aura,
       {}},
      {"hero aura with auraEffects off",
       [](ObjectOverlays&, CEntityRenderState& s) {
         // The setting is global rather than part of the state, which is why the loop turns it on
         // again before each row.
         ConfigManager::get().set_aura_effects(false);
         s.hero_aura = 0x81;
       },
       aura,
       {}},
      {"hero aura sheet without frames",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         // The frame count is the divisor of the animation step, so an empty sheet must be turned
         // away before the modulo.
         t.effect(207, 0);
         s.hero_aura = 0x81;
       },
       aura,
       {}},
      {"berserk",
       [](ObjectOverlays&, CEntityRenderState& s) { s.berserk = 1; },
       berserk,
       {tinted(kBodyTag, kX, kY, 5, 0.7f, 1, 255, 240, 240)}},
      {"berserk drawn by the hero aura sheet",
       [](ObjectOverlays& t, CEntityRenderState& s) {
         // The hook now reports that it drew the glow, so the tinted body copy must not be added
         // on top.
         t.hero_aura_draws = true;
         s.berserk = 1;
       },
       berserk,
       {}},
      {"not berserk", [](ObjectOverlays&, CEntityRenderState&) {}, berserk, {}},
      {"berserk facing 9", [](ObjectOverlays&, CEntityRenderState& s) {
         // The flag is set, but direction 9 has no body sheet to draw from.
         s.berserk = 1;
         s.direction = 9;
       },
       berserk, {}},
      {"frozen",
       [](ObjectOverlays&, CEntityRenderState& s) { s.frozen = 1; },
       frozen,
       {tinted(kBodyTag, kX, kY, 5, 0.7f, 1, 40, 80, 255)}},
      {"frozen rider",
       [](ObjectOverlays&, CEntityRenderState& s) {
         // A mount record suppresses the ice copy for an object of type 2. The next row keeps the
         // same record with type 50 and still expects the draw, so both conditions are needed.
         s.frozen = 1;
         s.owner_type = 2;
         note_object_mount(s.object_id, 4, 0);
       },
       frozen,
       {}},
      {"frozen monster with a mount record",
       [](ObjectOverlays&, CEntityRenderState& s) {
         s.frozen = 1;
         note_object_mount(s.object_id, 4, 0);
       },
       frozen,
       {tinted(kBodyTag, kX, kY, 5, 0.7f, 1, 40, 80, 255)}},
      {"frozen with a negative frame",
       [](ObjectOverlays&, CEntityRenderState& s) {
         // Frame -2 must not reach the body sheet as an index.
         s.frozen = 1;
         s.frame = -2;
       },
       frozen,
       {}},
      {"marker over a player",
       [](ObjectOverlays&, CEntityRenderState& s) {
         // Type 6 gets the marker; the next row sets the same flag on type 50 and expects nothing.
         s.marker = 1;
         s.owner_type = 6;
       },
       marker,
       {plain(45, kX - 13, kY - 34, 0, 1.0f, 1)}},
      {"marker over a monster", [](ObjectOverlays&, CEntityRenderState& s) { s.marker = 1; },
       marker, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings, map key, hook answer and the three sheets that rows replace or erase are put
    // back here, so rows can be added or reordered without depending on each other.
    ConfigManager::get().set_aura_effects(true);
    game.map_key = "middleland";
    hero_aura_draws = false;
    for (int n : {26, 27, 207}) effect(n, 40);
    // Setup works on a copy, so its changes to the object end with the row.
    CEntityRenderState s = state;
    c.setup(*this, s);
    log.clear();
    c.draw(game, indices, s);
    EXPECT_EQ(seen(), c.expected);
    // A rider row records a mount for object 7, and the following rows use the same object number.
    clear_object_mounts();
  }
}

// Two separate reasons to draw no aura, the setting and the map, are tried in turn; the hero
// effects hook must run once in both.
TEST_F(ObjectOverlays, HeroEffectsRunEvenWhenNoAuraSheetIsDrawn) {
  ConfigManager::get().set_aura_effects(false);
  state.hero_aura = 0x81;
  game.draw_hero_aura(indices, state, 10, 20, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"hero effects 10,20"});
  EXPECT_TRUE(log.empty());
  calls.clear();
  // Turned back on so that the map key alone explains the missing aura in the second half.
  ConfigManager::get().set_aura_effects(true);
  game.map_key = "team";
  game.draw_hero_aura(indices, state, 10, 20, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"hero effects 10,20"});
  EXPECT_TRUE(log.empty());
}

// The hook is handed the number of the body sheet, 19242, together with the on flag.
TEST_F(ObjectOverlays, BerserkAsksTheHeroAuraSheetAboutTheBodySprite) {
  state.berserk = 1;
  game.draw_berserk_glow(indices, state, 0, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"hero aura " + std::to_string(kBlock + 2) + " on"});
}

TEST_F(ObjectOverlays, NpcRingTypes) {
  // Most rows depend on the type alone. Types 67 and 69 also need a matching table id: 69 with 65
  // has a ring, 69 with 64 has none, and 65 does not help type 67. The last rows try types at and
  // beyond the ends of the range.
  const struct {
    int type;
    int npc_table_id;
    bool ring;
  } cases[] = {
      {15, 0, true},   {19, 0, true},    {20, 0, true},    {24, 0, true},   {25, 0, true},
      {26, 0, true},   {51, 0, true},    {86, 0, true},    {90, 0, true},   {92, 0, true},
      {93, 0, true},   {104, 0, true},   {114, 0, true},   {69, 65, true},  {69, 64, false},
      {67, 139, true}, {67, 65, false},  {68, 139, false}, {1, 0, false},   {50, 65, false},
      {0, 0, false},   {-5, 0, false},   {32767, 0, false},
  };
  for (const auto& c : cases) {
    log.clear();
    game.draw_npc_ring(c.type, kX, kY, c.npc_table_id);
    if (c.ring) {
      EXPECT_EQ(seen(), std::vector<Seen>{plain(0, kX, kY, 1, 0.5f)}) << c.type;
    } else {
      EXPECT_TRUE(log.empty()) << c.type;
    }
  }
}

TEST_F(ObjectOverlays, SparkleStepsAtRandomIntervalsAndWraps) {
  state.owner_type = 1;
  state.sparkle = 1;
  // Each step draws a random number and waits 100 ms plus that number, so 0, 100 and 50 give waits
  // of 100, 200 and 150. Once the list is used up the script answers 0, and the wait stays at 100.
  qm::test::RandScript rand({0, 100, 50}, 0);
  const struct {
    std::uint32_t at;
    int frame;
  } steps[] = {
      {1000, 1},  // first call: due at once; next at 1100
      {1099, 1},
      {1100, 2},  // next at 1100 + 200
      {1299, 2},
      {1300, 3},  // next at 1300 + 150
      {1449, 3},
      {1450, 4},
  };
  for (const auto& s : steps) {
    log.clear();
    game.draw_sparkle(state, kX, kY, s.at);
    EXPECT_EQ(seen(), std::vector<Seen>{plain(85, kX + 56, kY + 32, s.frame, 0.8f)}) << s.at;
  }
  // The step at 1450 set the next one for 1550, so 2000 is due, and calls 100 ms apart each
  // advance one frame. From frame 4, twelve calls reach 16 and the thirteenth returns to 0.
  std::uint32_t t = 2000;
  int frame = 4;
  for (int i = 0; i < 13; ++i, t += 100) {
    log.clear();
    game.draw_sparkle(state, kX, kY, t);
    frame = frame >= 16 ? 0 : frame + 1;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].draw.frame, frame) << t;
  }
  EXPECT_EQ(frame, 0) << "wrapped after 16";

  log.clear();
  // First the flag is set on a type that does not sparkle, then the type is right but the flag is
  // clear; neither may draw.
  state.owner_type = 50;
  game.draw_sparkle(state, kX, kY, t);
  state.owner_type = 1;
  state.sparkle = 0;
  game.draw_sparkle(state, kX, kY, t);
  EXPECT_TRUE(log.empty());
}

TEST_F(ObjectOverlays, StatusIconTables) {
  namespace bits = status_icon_bits;
  // At 100 the cycle lengths in the table mostly leave different remainders, such as 16 for 21
  // frames and 2 for 7, so a mixed-up length shows.
  game.object_frame_counter = 100;
  // Taken from the same function the drawing uses: the rows fix the offsets from the label height,
  // not the height itself.
  const int h = npc_label_height(kType);
  // Rows with several bits set check order and precedence. Icons 205 and 79 share one position,
  // and with both bits set just 205 is drawn.
  const struct {
    const char* name;
    std::uint8_t a;
    std::uint16_t b;
    // Sheet 106 follows the frozen field, not a bit of a, yet it is drawn between icons 81 and
    // 107.
    std::uint8_t frozen;
    std::vector<Seen> expected;
    std::vector<std::string> calls;
  } cases[] = {
      {"icon 81", bits::kIcon81, 0, 0, {plain(81, kX + 115, kY - h + 120, 100 % 21, 0.7f)}, {}},
      {"frozen icon", 0, 0, 1, {plain(106, kX, kY - h - 35, 100 % 7, 0.7f)}, {}},
      {"icon 107", bits::kIcon107, 0, 0, {plain(107, kX - 13, kY - 33, 0, 0.8f)}, {}},
      {"icon 80", 0, bits::kIcon80, 0, {plain(80, kX + 75, kY + 107, 100 % 17, 0.5f)}, {}},
      {"icon 205 before 79", 0, bits::kIcon205 | bits::kIcon79, 0,
       {plain(205, kX + 101, kY + 135, 10, 0.7f)}, {}},
      {"icon 79", 0, bits::kIcon79, 0, {plain(79, kX + 101, kY + 135, 10, 0.7f)}, {}},
      {"icon 72", 0, bits::kIcon72, 0, {plain(72, kX, kY + 35, 10, 0.7f)}, {}},
      {"icon 73", 0, bits::kIcon73, 0, {plain(73, kX + 125, kY - h + 130, 100 % 24, 0.7f)}, {}},
      {"ground effect", 0, bits::kIconEffect, 0, {},
       {"ground effect 7 " + std::to_string(kX) + "," + std::to_string(kY) + " h" +
        std::to_string(h)}},
      {"icon 149", 0, bits::kIcon149, 0, {plain(149, kX + 90, kY + 120, 10, 0.7f)}, {}},
      {"icon 150", 0, bits::kIcon150, 0, {plain(150, kX + 1, kY + 26, 10, 0.7f)}, {}},
      {"icon 148", 0, bits::kIcon148, 0, {plain(148, kX, kY + 32, 100 % 23, 0.7f)}, {}},
      {"icon 87", 0, bits::kIcon87, 0, {plain(87, kX + 53, kY + 54, 100 % 29, 0.7f)}, {}},
      {"a in table order", bits::kIcon81 | bits::kIcon107, 0, 1,
       {plain(81, kX + 115, kY - h + 120, 16, 0.7f), plain(106, kX, kY - h - 35, 2, 0.7f),
        plain(107, kX - 13, kY - 33, 0, 0.8f)},
       {}},
      {"b in table order", 0, bits::kIcon87 | bits::kIcon80 | bits::kIcon148, 0,
       {plain(80, kX + 75, kY + 107, 15, 0.5f), plain(148, kX, kY + 32, 8, 0.7f),
        plain(87, kX + 53, kY + 54, 13, 0.7f)},
       {}},
      {"none", 0, 0, 0, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    calls.clear();
    // The icon functions take their flags from current_object, not from a parameter, so it has to
    // be filled before they are called.
    game.current_object = state;
    game.current_object.status_icons_a = c.a;
    game.current_object.status_icons_b = c.b;
    game.current_object.frozen = c.frozen;
    // Both functions run for every row, which also shows that bits of one field draw nothing
    // through the other.
    game.draw_status_icons_a(kX, kY, kType);
    game.draw_status_icons_b(kX, kY, kType);
    EXPECT_EQ(seen(), c.expected);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(ObjectOverlays, TheFrozenLookDrawnThisFrameTakesThePlaceOfTheIceOverlays) {
  // Object 7's body went through the freeze shader this frame, object 8's
  // did not.
  freeze_fx::frame_counter() = 3;
  // Equality with the frame counter is what counts: 3 matches the current frame, while object 8's
  // 2 is left from an earlier one and must not hide its ice.
  freeze_fx::registry()[7].body_frame = 3;
  freeze_fx::registry()[8].body_frame = 2;
  game.object_frame_counter = 100;
  const int h = npc_label_height(kType);
  for (const std::uint16_t id : {std::uint16_t{7}, std::uint16_t{8}}) {
    SCOPED_TRACE(id);
    log.clear();
    CEntityRenderState s = state;
    s.object_id = id;
    s.frozen = 1;
    // The overlay takes the state as an argument and the icons read current_object, so both must
    // describe the same object.
    game.current_object = s;
    game.draw_frozen_overlay(indices, s, kX, kY);
    game.draw_status_icons_a(kX, kY, kType);
    if (id == 7) {
      EXPECT_TRUE(log.empty());
    } else {
      EXPECT_EQ(seen(), (std::vector<Seen>{tinted(kBodyTag, kX, kY, 5, 0.7f, 1, 40, 80, 255),
                                           plain(106, kX, kY - h - 35, 100 % 7, 0.7f)}));
    }
  }
}

TEST_F(ObjectOverlays, IconsThatNeedALoadedSheet) {
  game.current_object = state;
  game.current_object.frozen = 1;
  game.current_object.status_icons_a = status_icon_bits::kIcon107;
  // The sheets stay registered here but are unloaded; below they are removed altogether. Both
  // situations must draw nothing.
  for (int n : {106, 107}) game.effect_sprites.get(static_cast<std::uint64_t>(n))->unload();
  game.draw_status_icons_a(kX, kY, kType);
  EXPECT_TRUE(log.empty());
  game.effect_sprites.erase(106);
  game.effect_sprites.erase(107);
  game.draw_status_icons_a(kX, kY, kType);
  EXPECT_TRUE(log.empty());
}

TEST_F(ObjectOverlays, QuestMarker) {
  qm::test::TextRecorder text;
  // The scope is declared after the recorder, so it ends first and never outlives what it points
  // text drawing to.
  qm::test::TextScope scope(text);
  // Membership in this set decides the mark: object 7 is in it and gets a green "!", object 8 is
  // not and gets a yellow "?".
  game.quest_marker_ids.insert(7);
  // The mark hops 3 pixels every 350 ms. At 349 it is still at kY - 130, at 350 it moves to kY -
  // 133, at 700 it is back, and at 1050 it is up again.
  const struct {
    std::uint16_t id;
    std::uint32_t at;
    const char* mark;
    int y;
    qm::shared::render::RgbaColor colour;
  } cases[] = {
      {7, 0, "!", kY - 130, {90, 255, 120, 255}},
      {7, 349, "!", kY - 130, {90, 255, 120, 255}},
      {7, 350, "!", kY - 133, {90, 255, 120, 255}},
      {8, 700, "?", kY - 130, {255, 220, 90, 255}},
      {8, 1050, "?", kY - 133, {255, 220, 90, 255}},
  };
  for (const auto& c : cases) {
    text.texts.clear();
    CEntityRenderState s = state;
    s.object_id = c.id;
    s.quest_marker = 1;
    game.draw_quest_marker(s, kX, kY, c.at);
    const qm::test::DrawnText* drawn = text.find(c.mark);
    ASSERT_NE(drawn, nullptr) << c.at;
    EXPECT_EQ(drawn->x, kX - 10) << c.at;
    EXPECT_EQ(drawn->y, c.y) << c.at;
    EXPECT_EQ(drawn->size, 34) << c.at;
    EXPECT_TRUE(qm::test::same_colour(drawn->colour, c.colour)) << c.at;
  }
  text.texts.clear();
  // The fixture's state never had quest_marker set, so no text may appear.
  game.draw_quest_marker(state, kX, kY, 0);
  EXPECT_TRUE(text.texts.empty());
}

// A text of `owner` in a free slot of the list.
int put_text(FloatingTextList& texts, std::int32_t owner, const char* text) {
  // Slot 0 is left out because 0 stands for "no text" in a cell and is also this helper's answer
  // when no slot could be filled.
  for (int slot = 1; slot < kFloatingTextSlots; ++slot) {
    if (texts.is_used(slot)) continue;
    FloatingText record;
    record.owner = owner;
    record.text = text;
    return texts.place_slot(slot, record) != nullptr ? slot : 0;
  }
  return 0;
}

// Adds a current game screen, whose list get_floating_texts then returns, and a map whose cells
// can remember a text slot.
class FloatingAnchors : public ObjectOverlays {
 protected:
  void SetUp() override {
    ObjectOverlays::SetUp();
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      // The mode manager owns the screen; this pointer just borrows it and is valid until the
      // manager is reset.
      screen = made.get();
      return made;
    });
    ASSERT_EQ(get_floating_texts(), &screen->floating_texts());
    game.map_data = std::make_unique<CMapData>(&game);
    // The tests use tile 52, 62, two steps from this pivot, so that the cell lies inside the map's
    // window.
    game.map_data->set_pivot(50, 60);
  }
  void TearDown() override {
    // The screen was built with a pointer to game, so it is taken down here, before the fixture's
    // members are destroyed.
    GameModeManager::instance().reset();
    ObjectOverlays::TearDown();
  }
  FloatingTextList& texts() { return screen->floating_texts(); }

  Screen_OnGame* screen = nullptr;
};

TEST_F(FloatingAnchors, OwnSlotTakesTheAnchor) {
  // The text's owner equals the state's object_id, which is what lets the anchor move to 300, 400
  // and the cell keep its slot.
  const int slot = put_text(texts(), 7, "hello");
  state.text_slot = slot;
  game.map_data->cell_at(52, 62)->text_slot = slot;
  game.anchor_floating_texts(state, 300, 400, 52, 62);
  EXPECT_EQ(texts().get_slot(slot)->anchor_x, 300);
  EXPECT_EQ(texts().get_slot(slot)->anchor_y, 400);
  EXPECT_EQ(game.map_data->cell_at(52, 62)->text_slot, slot);
}

TEST_F(FloatingAnchors, SlotOfAnotherObjectIsOnlyForgottenByTheCell) {
  // The slot is in use but belongs to object 8, as when a slot number outlived its text and was
  // given out again. The cell drops the number, while the text and its anchor at 0 remain
  // untouched.
  const int slot = put_text(texts(), 8, "not yours");
  state.text_slot = slot;
  game.map_data->cell_at(52, 62)->text_slot = slot;
  game.anchor_floating_texts(state, 300, 400, 52, 62);
  EXPECT_EQ(game.map_data->cell_at(52, 62)->text_slot, 0);
  ASSERT_TRUE(texts().is_used(slot)) << "the other object's text stays";
  EXPECT_EQ(texts().get_slot(slot)->text, "not yours");
  EXPECT_EQ(texts().get_slot(slot)->anchor_x, 0);
}

TEST_F(FloatingAnchors, SlotsOutsideTheListAndTilesOutsideTheMapAreHarmless) {
  // Below, past the end, and too large for 16 bits: 70000 would turn into 4464 if it were
  // narrowed. The cell's old 9 must still be cleared in each case.
  for (int slot : {-1, 500, 70000}) {
    state.text_slot = slot;
    game.map_data->cell_at(52, 62)->text_slot = 9;
    game.anchor_floating_texts(state, 1, 2, 52, 62);
    EXPECT_EQ(game.map_data->cell_at(52, 62)->text_slot, 0) << slot;
  }
  // Nothing is asserted from here on; returning normally with a tile far outside, and then with no
  // map at all, is the check.
  game.anchor_floating_texts(state, 1, 2, -5000, 90000);
  game.map_data.reset();
  game.anchor_floating_texts(state, 1, 2, 52, 62);
}

TEST_F(FloatingAnchors, NothingWithoutTheGameScreen) {
  const int slot = put_text(texts(), 7, "hello");
  state.text_slot = slot;
  game.map_data->cell_at(52, 62)->text_slot = slot;
  // Without the screen there is no list to check owners against, so the call must leave the cell's
  // slot as it was instead of clearing it.
  GameModeManager::instance().reset();
  ASSERT_EQ(get_floating_texts(), nullptr);
  game.anchor_floating_texts(state, 300, 400, 52, 62);
  EXPECT_EQ(game.map_data->cell_at(52, 62)->text_slot, slot);
}

// Runs the blink on a hand-set clock, so elapsed times are exact and no test has to wait.
class BlinkTrail : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    player = std::make_unique<CPlayer>();
    game.player = player.get();
  }
  void TearDown() override {
    // game holds a bare pointer to the fixture's player, which is destroyed before game because it
    // is declared after it.
    game.player = nullptr;
    // The clock callback captures this fixture and must not remain installed once it is gone.
    qm::shared::set_time_ms_source(nullptr);
  }
  void place(int x, int y) {
    player->x = static_cast<std::int16_t>(x);
    player->y = static_cast<std::int16_t>(y);
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::unique_ptr<CPlayer> player;
  std::int64_t now = 50000;
};

TEST_F(BlinkTrail, SlidesFromStartToLandingOverItsTime) {
  game.blink_start_x = 10;
  game.blink_start_y = 20;
  place(14, 17);
  // Takes the player's present tile as the landing and the clock as the blink's start time, so the
  // player has to be placed first.
  game.note_blink_origin();
  ASSERT_EQ(game.blink_landing_x, 14);
  ASSERT_EQ(game.blink_landing_y, 17);
  const struct {
    std::int64_t elapsed;
    // The player may walk on during the slide. At 200 ms the player is one tile past the landing
    // on both axes, and the offset must still be measured from the tile the player stands on now.
    int player_x, player_y;
  } cases[] = {{0, 14, 17}, {100, 14, 17}, {200, 15, 18}, {384, 16, 16}};
  for (const auto& c : cases) {
    now = 50000 + c.elapsed;
    place(c.player_x, c.player_y);
    int dx = 0;
    int dy = 0;
    ASSERT_TRUE(game.blink_trail_offset(dx, dy)) << c.elapsed;
    // The remaining distance shrinks with the cube of the time left over 385 ms. At 100 ms k is
    // about 0.406, so dx is -128 * k cut to -51 and dy is 96 * k cut to 38.
    const double k = std::pow(1.0 - c.elapsed / 385.0, 3);
    EXPECT_EQ(dx, (14 - c.player_x) * 32 + static_cast<int>((10 - 14) * 32 * k)) << c.elapsed;
    EXPECT_EQ(dy, static_cast<int>((20 - 17) * 32 * k) - (c.player_y - 17) * 32) << c.elapsed;
  }
  // Repeats the first moment with plain tile arithmetic, -128 and 96 pixels, so the check does not
  // rest on the formula above alone.
  now = 50000;
  place(14, 17);
  int dx = 0;
  int dy = 0;
  ASSERT_TRUE(game.blink_trail_offset(dx, dy));
  EXPECT_EQ(dx, (10 - 14) * 32) << "the start tile at the landing";
  EXPECT_EQ(dy, (20 - 17) * 32);
  now = 50000 + 385;
  EXPECT_FALSE(game.blink_trail_offset(dx, dy)) << "over after 385 ms";
}

// Walks one blink through its stages: no start, start set but player not moved, landing taken,
// later movement ignored. A landing of -1 means not taken yet.
TEST_F(BlinkTrail, LandingIsTakenOnceAndOnlyAwayFromTheStart) {
  place(10, 20);
  game.note_blink_origin();
  EXPECT_EQ(game.blink_landing_x, -1) << "no blink";
  game.blink_start_x = 10;
  game.blink_start_y = 20;
  game.note_blink_origin();
  EXPECT_EQ(game.blink_landing_x, -1) << "still on the start tile";
  now += 30;
  place(12, 20);
  game.note_blink_origin();
  EXPECT_EQ(game.blink_landing_x, 12);
  EXPECT_EQ(game.blink_ms, 50030u);
  // The player moves again while the blink is running. Retaking the landing would restart the
  // slide, so both tile and time must keep their first values.
  now += 50;
  place(13, 21);
  game.note_blink_origin();
  EXPECT_EQ(game.blink_landing_x, 12) << "taken once per blink";
  EXPECT_EQ(game.blink_ms, 50030u);
}

TEST_F(BlinkTrail, NoTrailWithoutItsParts) {
  // The 7s show that a call returning false leaves its outputs alone; they are checked after all
  // four refusals.
  int dx = 7;
  int dy = 7;
  place(5, 5);
  EXPECT_FALSE(game.blink_trail_offset(dx, dy)) << "no start";
  game.blink_start_x = 3;
  game.blink_start_y = 3;
  EXPECT_FALSE(game.blink_trail_offset(dx, dy)) << "no landing";
  // The landing equals the start on both axes, so there is no distance to slide over, even though
  // the time has just begun.
  game.blink_landing_x = 3;
  game.blink_landing_y = 3;
  game.blink_ms = 50000;
  EXPECT_FALSE(game.blink_trail_offset(dx, dy)) << "start and landing coincide";
  // The landing now differs from the start and no time has passed, which leaves the missing player
  // as the one reason to refuse.
  game.blink_landing_x = 5;
  game.player = nullptr;
  EXPECT_FALSE(game.blink_trail_offset(dx, dy)) << "no player";
  EXPECT_EQ(dx, 7);
  EXPECT_EQ(dy, 7);
}

}  // namespace
