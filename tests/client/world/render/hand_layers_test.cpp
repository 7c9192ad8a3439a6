// Shield and weapon layers: their dyes, the enchantment glows, the weapon
// aura's pulsing glow and its lightning sparks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/windows/items/item.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/weapon_aura.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::shared::render::ColoredSegment;
using qm::test::RecordingSprite;

// Two separate slots in the equipment sprites, so weapon and shield draws are recorded apart.
constexpr int kWeapon = 100;
constexpr int kShield = 200;

class HandLayers : public ::testing::Test {
 protected:
  // Both recorders have 64 frames of 40 x 60, the size the aura's centre and extent are worked out
  // from.
  HandLayers() : renderer(std::make_shared<qm::test::CallRecord>()) {
    weapon = new RecordingSprite(64, 40, 60);
    shield = new RecordingSprite(64, 40, 60);
    game.equipment_sprites.set(kWeapon, weapon);
    game.equipment_sprites.set(kShield, shield);
    // Valid ids end at 6999, which makes 7000 the first one past the table.
    game.item_table.resize(7000);
    game.renderer = &renderer;
    for (int i = 0; i < 256; ++i) {
      // The red part equals the palette index, so a recorded tint tells which colour number was
      // looked up.
      game.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 1, 2, 255};
    }
    indices.right_hand = kWeapon;
    indices.left_hand = kShield;
    // Clock and glow sink both capture this fixture. Time stands still unless a test changes
    // `now`.
    qm::shared::set_time_ms_source([this] { return now; });
    set_aura_glow_sink([this](const AuraGlowDraw& d) { glows.push_back(d); });
  }
  // The callbacks point into the fixture and must be removed before it goes. The renderer is
  // declared after the game and so destroyed before it, which is why the game's pointer is cleared
  // first.
  ~HandLayers() override {
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
    set_aura_glow_sink({});
    qm::shared::reset_process_statics();
  }

  // Makes the game screen current and sets its pulse. The server glow kinds and the weapon's
  // pulsing glow depend on that screen being there.
  void on_game_screen(int pulse) {
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(get_game_screen(), nullptr);
    get_game_screen()->pulse = pulse;
  }
  // Replaces the definition under this id, so fields set by an earlier case do not carry over. The
  // reference lasts until the same id is defined again. The id must lie inside the table.
  CItem& item(int id, int kind, int value) {
    auto def = std::make_unique<CItem>();
    def->id = static_cast<std::int16_t>(id);
    def->effect_type = static_cast<std::int16_t>(kind);
    def->effect_value[0] = static_cast<std::int16_t>(value);
    game.item_table[static_cast<std::size_t>(id)] = std::move(def);
    return *game.item_table[static_cast<std::size_t>(id)];
  }
  // Empties the records only; indices, settings and clock stay as the test set them.
  void clear() {
    weapon->clear();
    shield->clear();
    glows.clear();
    renderer.line_lists.clear();
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::RecordingRenderer renderer;
  RecordingSprite* weapon = nullptr;
  RecordingSprite* shield = nullptr;
  EquipmentIndices indices;
  std::int64_t now = 700;  // a period without sparks
  std::vector<AuraGlowDraw> glows;
};

// Alpha is left out and has to be checked separately.
std::array<int, 3> tint_of(const sprite::SpriteDrawParams& p) {
  return {p.tint_r, p.tint_g, p.tint_b};
}

TEST_F(HandLayers, ShieldGlowsGreenOrBlue) {
  struct Case {
    const char* name;
    // Server kinds 2 and 3 glow without any item, while the item rows leave the kind at 0. Of the
    // values tried with item kind 25, 50 and 52 glow and the neighbours 49 and 53 do not.
    int glow_kind;
    int item_id, item_kind, item_value;
    bool screen;
    int glow;  // 0 none, 1 green, 3 blue
  };
  const Case cases[] = {
      {"kind 25 value 52", 0, 40, 25, 52, true, 1},
      {"kind 25 value 50", 0, 40, 25, 50, true, 1},
      {"kind 25 value 53", 0, 40, 25, 53, true, 0},
      {"kind 25 value 49", 0, 40, 25, 49, true, 0},
      {"kind 24 value 52", 0, 40, 24, 52, true, 0},
      {"server kind 2", 2, 0, 0, 0, true, 1},
      {"server kind 3", 3, 0, 0, 0, true, 3},
      {"server kind 4", 4, 0, 0, 0, true, 0},
      {"server kind 1 off screen", 1, 0, 0, 0, false, 0},
      {"item id past the table", 0, 7000, 25, 52, true, 0},
      {"negative item id", 0, -3, 25, 52, true, 0},
  };
  for (const Case& c : cases) {
    if (c.screen) {
      on_game_screen(0);
    } else {
      // Leaves no game screen current, for the case that must do without one.
      GameModeManager::instance().reset();
    }
    // Ids outside the table are not stored, since item() would index past its end. They are still
    // handed to the layer, which has to reject them itself.
    if (c.item_id >= 1 && c.item_id < 7000) item(c.item_id, c.item_kind, c.item_value);
    indices.left_glow_kind = c.glow_kind;
    indices.left_hand_item_id = static_cast<std::int16_t>(c.item_id);
    clear();
    draw_left_hand_layer(game, indices, 10, 20, 5, false);
    const auto& draws = shield->draws();
    // A glowing shield is drawn four times: once as itself and three times as glow.
    ASSERT_EQ(draws.size(), c.glow == 0 ? 1u : 4u) << c.name;
    if (c.glow == 0) continue;
    // The passes go from pale to full colour: the two weaker channels fall from 180 to 80 to 0.
    const std::array<std::array<int, 3>, 3> green = {{{180, 255, 180}, {80, 255, 80}, {0, 255, 0}}};
    const std::array<std::array<int, 3>, 3> blue = {{{180, 180, 255}, {80, 80, 255}, {0, 0, 255}}};
    for (int i = 0; i < 3; ++i) {
      // Draw 0 is the shield itself, so glow pass i is found at i + 1.
      const sprite::SpriteDrawParams& p = draws[static_cast<std::size_t>(i + 1)].params;
      EXPECT_EQ(tint_of(p), (c.glow == 1 ? green : blue)[static_cast<std::size_t>(i)]) << c.name;
      EXPECT_EQ(p.blend_mode, 1u) << c.name;
      EXPECT_FLOAT_EQ(p.alpha, 1.0f) << c.name;
      EXPECT_EQ(draws[static_cast<std::size_t>(i + 1)].frame, 5);
    }
  }
}

TEST_F(HandLayers, WeaponGlowPulsesInItsColour) {
  struct Case {
    const char* name;
    int glow_kind;
    // The sources number their colours differently: item value 2 is blue, but glow byte 2 is green
    // and server state 3 is blue. A server state beats the glow byte, and the byte beats the
    // item's value.
    int item_kind, item_value, glow_byte;
    bool screen;
    std::array<int, 3> tint;  // all 0: no glow
  };
  const Case cases[] = {
      {"kind 24 value 1 red", 0, 24, 1, 0, true, {150, 0, 0}},
      {"kind 24 value 2 blue", 0, 24, 2, 0, true, {0, 0, 150}},
      {"kind 24 value 3 green", 0, 24, 3, 0, true, {0, 150, 0}},
      {"kind 24 value 4", 0, 24, 4, 0, true, {0, 0, 0}},
      {"kind 25 value 2", 0, 25, 2, 0, true, {0, 0, 0}},
      {"glow byte wins", 0, 24, 1, 2, true, {0, 150, 0}},
      {"server state wins", 3, 24, 1, 2, true, {0, 0, 150}},
      {"server state 5", 5, 0, 0, 0, true, {0, 0, 0}},
      {"off the game screen", 1, 0, 0, 0, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    if (c.screen) {
      // The pulse becomes the strength of the tint, so 150 turns up as the one lit channel.
      on_game_screen(150);
    } else {
      GameModeManager::instance().reset();
    }
    // The item is made anew for each case, so the glow byte starts fresh before it is set.
    item(60, c.item_kind, c.item_value).glow = static_cast<std::uint8_t>(c.glow_byte);
    indices.right_hand_item_id = 60;
    indices.right_glow_kind = c.glow_kind;
    clear();
    draw_right_hand_layer(game, indices, 10, 20, 5, false, false);
    const bool glows_expected = c.tint != std::array<int, 3>{0, 0, 0};
    ASSERT_EQ(weapon->draws().size(), glows_expected ? 2u : 1u) << c.name;
    if (!glows_expected) continue;
    // Draw 0 is the weapon, draw 1 its glow. It uses blend mode 2, where the shield's glow uses 1.
    const sprite::SpriteDrawParams& p = weapon->draws()[1].params;
    EXPECT_EQ(p.blend_mode, 2u) << c.name;
    EXPECT_TRUE(p.tint) << c.name;
    EXPECT_EQ(tint_of(p), c.tint) << c.name;
  }
}

TEST_F(HandLayers, HandsAreDyedButKnowNoColourCycle) {
  // The hand's own slot selects the dye: 91 gives palette entry (91, 1, 2). The entries eight
  // places further on must change nothing, so the left hand's 5 there still leaves it with entry
  // 0, tinted (0, 1, 2).
  indices.colours[kColourRightHand] = 91;
  indices.colours[8 + kColourRightHand] = 0;
  indices.colours[kColourLeftHand] = 0;
  indices.colours[8 + kColourLeftHand] = 5;
  draw_right_hand_layer(game, indices, 0, 0, 0, false, false);
  draw_left_hand_layer(game, indices, 0, 0, 0, false);
  const sprite::SpriteDrawParams& right = weapon->draws()[0].params;
  EXPECT_EQ(tint_of(right), (std::array<int, 3>{91, 1, 2}));
  EXPECT_FALSE(right.gradient_flow);
  EXPECT_EQ(tint_of(shield->draws()[0].params), (std::array<int, 3>{0, 1, 2}));

  clear();
  // The fifth number's neighbour `true` asks for a ghost, which is drawn at 0.45 alpha with blend
  // mode 1.
  draw_right_hand_layer(game, indices, 0, 0, 0, true, false);
  EXPECT_FLOAT_EQ(weapon->draws()[0].params.alpha, 0.45f);
  EXPECT_EQ(weapon->draws()[0].params.blend_mode, 1u);
}

TEST_F(HandLayers, AuraGlowTwiceAroundTheWeapon) {
  // The aura is drawn only with this setting on, so the tests that expect one switch it on
  // themselves.
  ConfigManager::get().display.auraEffects = true;
  indices.right_aura_colour = 3;  // (80, 220, 255)
  struct Case {
    std::int64_t ms;
    // With p running from 0 to 1 and back in 2800 ms, the outer glow has scale 1 + 0.1p and alpha
    // 35 + 80p, the inner one 1 + 0.08p and 45 + 100p. At p = 0.5 that is 1.05 with 75, and 1.04
    // with 95. Time 4900 is 2100 into the second round, where p is 0.5 again.
    float outer_scale, inner_scale;
    int outer_alpha, inner_alpha;
  };
  const Case cases[] = {
      {700, 1.05f, 1.04f, 75, 95},     // p = 0.5 rising
      {1400, 1.1f, 1.08f, 115, 145},   // p = 1
      {2100 + 2800, 1.05f, 1.04f, 75, 95},
      {2800, 1.0f, 1.0f, 35, 45},      // p = 0
  };
  for (const Case& c : cases) {
    now = c.ms;
    clear();
    // Ghosts keep their aura.
    draw_right_hand_layer(game, indices, 100, 200, 5, true, false);
    ASSERT_EQ(glows.size(), 2u) << c.ms;
    const AuraGlowDraw& outer = glows[0];
    const AuraGlowDraw& inner = glows[1];
    // The centre of the weapon's frame: 100 + 40 / 2 and 200 + 60 / 2.
    EXPECT_FLOAT_EQ(outer.centre_x, 120.0f);
    EXPECT_FLOAT_EQ(outer.centre_y, 230.0f);
    EXPECT_NEAR(outer.width, 3.1f * 40 * c.outer_scale, 1e-3) << c.ms;
    EXPECT_NEAR(outer.height, 3.1f * 60 * c.outer_scale, 1e-3) << c.ms;
    EXPECT_NEAR(inner.width, 2.1f * 40 * c.inner_scale, 1e-3) << c.ms;
    EXPECT_NEAR(inner.height, 2.1f * 60 * c.inner_scale, 1e-3) << c.ms;
    // A tolerance of 1 allows for the rounding of alpha to a whole number.
    EXPECT_NEAR(outer.a, c.outer_alpha, 1) << c.ms;
    EXPECT_NEAR(inner.a, c.inner_alpha, 1) << c.ms;
    EXPECT_EQ((std::array<int, 3>{outer.r, outer.g, outer.b}), (std::array<int, 3>{80, 220, 255}));
  }
}

TEST_F(HandLayers, NoAuraWhenSwitchedOffOrColourOutsideTheWeaponTable) {
  struct Case {
    bool setting;
    // Weapons accept colours 1 to 9. Colours 10 and 12 are refused here although aura_colour()
    // knows them.
    int colour;
    std::size_t glows;
  };
  const Case cases[] = {{false, 3, 0}, {true, 10, 0}, {true, 0, 0}, {true, 12, 0},
                        {true, 255, 0}, {true, -1, 0}, {true, 9, 2},  {true, 1, 2}};
  now = 0;  // a spark period: sparks follow the aura
  for (const Case& c : cases) {
    ConfigManager::get().display.auraEffects = c.setting;
    indices.right_aura_colour = c.colour;
    clear();
    draw_right_hand_layer(game, indices, 100, 200, 5, false, true);
    EXPECT_EQ(glows.size(), c.glows) << c.setting << " colour " << c.colour;
    // All sparks of one weapon go out in a single list of lines.
    EXPECT_EQ(renderer.line_lists.size(), c.glows == 0 ? 0u : 1u) << c.colour;
  }
}

TEST_F(HandLayers, SparksChangeEvery600MsAndSkipOddPeriods) {
  ConfigManager::get().display.auraEffects = true;
  indices.right_aura_colour = 1;
  // Sets the clock, draws once and returns a copy of the segments, because the next call empties
  // the recorder. The last argument is the flag that permits sparks.
  auto sparks_at = [&](std::int64_t ms, int x, int y, bool on = true) {
    now = ms;
    clear();
    draw_right_hand_layer(game, indices, x, y, 5, false, on);
    return renderer.line_lists.empty() ? std::vector<ColoredSegment>{}
                                       : renderer.line_lists[0].segments;
  };
  const std::vector<ColoredSegment> first = sparks_at(0, 100, 200);
  ASSERT_EQ(first.size(), 45u);  // three bolts of five segments, three lines each
  // Has to be read before sparks_at runs again, since that clears the lists.
  EXPECT_TRUE(renderer.line_lists[0].additive);
  // The first segment of the first bolt: hashes of slot 0's chain.
  EXPECT_EQ(first[2].x1, 128);
  EXPECT_EQ(first[2].y1, 276);
  EXPECT_EQ(first[2].x2, 129);
  EXPECT_EQ(first[2].y2, 279);
  // Lines come in threes: two in the aura's colour and then a white one on top. The coloured lines
  // are the white one shifted by a pixel, the first by +1 on both axes, from (128, 276) to (129,
  // 277), and the second by -1, so its end (129, 279) becomes (128, 278).
  EXPECT_EQ(first[0].x1, 129);
  EXPECT_EQ(first[0].y1, 277);
  EXPECT_EQ(first[1].x2, 128);
  EXPECT_EQ(first[1].y2, 278);
  EXPECT_EQ((std::array<int, 4>{first[0].color.r, first[0].color.g, first[0].color.b,
                                first[0].color.a}),
            (std::array<int, 4>{255, 60, 60, 200}));
  EXPECT_EQ((std::array<int, 4>{first[2].color.r, first[2].color.g, first[2].color.b,
                                first[2].color.a}),
            (std::array<int, 4>{255, 255, 255, 220}));
  // Starts at 2 and steps by 3 to visit only the white lines, which carry the bolt's true path.
  // One segment moves at most 5 pixels along either axis.
  for (std::size_t i = 2; i < first.size(); i += 3) {
    EXPECT_LE(std::abs(first[i].x2 - first[i].x1), 5);
    EXPECT_LE(std::abs(first[i].y2 - first[i].y1), 5);
  }

  // Same period, same bolts; another period, other bolts.
  const std::vector<ColoredSegment> late = sparks_at(599, 100, 200);
  ASSERT_EQ(late.size(), first.size());
  EXPECT_EQ(late[2].x1, first[2].x1);
  EXPECT_EQ(late[44].y2, first[44].y2);
  // 1800 / 600 = 3, the next slot after 0 whose hash is even.
  const std::vector<ColoredSegment> next = sparks_at(1800, 100, 200);  // slot 3
  ASSERT_EQ(next.size(), 45u);
  bool differs = false;
  for (std::size_t i = 0; i < next.size(); ++i) {
    // One line that starts elsewhere is enough; single points may coincide by chance.
    differs = differs || next[i].x1 != first[i].x1 || next[i].y1 != first[i].y1;
  }
  EXPECT_TRUE(differs);

  // Slots whose hash is odd show none.
  for (std::int64_t ms : {600, 1199, 1200, 3000, 4200, 4800}) {
    // These times fall into slots 1, 1, 2, 5, 7 and 8. The pair 600 and 1199 covers both ends of
    // slot 1.
    EXPECT_TRUE(sparks_at(ms, 100, 200).empty()) << ms;
  }
  // Moving characters get none.
  EXPECT_TRUE(sparks_at(0, 100, 200, false).empty());

  // A second character in the same period: the same pattern about its weapon.
  const std::vector<ColoredSegment> other = sparks_at(300, 400, 50);
  ASSERT_EQ(other.size(), first.size());
  for (std::size_t i = 0; i < other.size(); ++i) {
    // The weapon moved from (100, 200) to (400, 50), so each line must shift by exactly 300 and
    // -150. Time 300 is still in slot 0.
    EXPECT_EQ(other[i].x1 - first[i].x1, 300) << i;
    EXPECT_EQ(other[i].y2 - first[i].y2, -150) << i;
  }
}

TEST_F(HandLayers, BadInputDrawsNothing) {
  // Aura and both glows are switched on so that an effect drawn without its layer would be caught.
  ConfigManager::get().display.auraEffects = true;
  on_game_screen(100);
  indices.right_aura_colour = 2;
  indices.right_glow_kind = 1;
  indices.left_glow_kind = 1;
  struct Case {
    const char* name;
    // The palette has 256 entries, so 256 is the first colour past its end.
    int right, left, frame, right_colour, left_colour;
  };
  const Case cases[] = {
      {"no layers", -1, -1, 5, 0, 0},
      {"negative frame", kWeapon, kShield, -1, 0, 0},
      {"colour past the palette", kWeapon, kShield, 5, 256, 300},
      {"negative colour", kWeapon, kShield, 5, -2, -9},
  };
  for (const Case& c : cases) {
    indices.right_hand = c.right;
    indices.left_hand = c.left;
    indices.colours[kColourRightHand] = c.right_colour;
    indices.colours[kColourLeftHand] = c.left_colour;
    clear();
    draw_right_hand_layer(game, indices, 0, 0, c.frame, false, true);
    draw_left_hand_layer(game, indices, 0, 0, c.frame, false);
    EXPECT_TRUE(weapon->draws().empty()) << c.name;
    EXPECT_TRUE(shield->draws().empty()) << c.name;
    EXPECT_TRUE(glows.empty()) << c.name;
  }
  // A number with no sheet: the do-nothing sprite, whose frame has no size.
  indices.right_hand = 555;
  // The last case left negative colours, which alone would stop the draw. They are zeroed so that
  // the missing sheet is the only reason left.
  indices.colours.fill(0);
  draw_right_hand_layer(game, indices, 0, 0, 0, false, false);
  EXPECT_TRUE(weapon->draws().empty());
}

TEST(WangHash, KnownValues) {
  struct Case {
    std::uint32_t in, out;
  };
  // Inputs 0 to 3 match the spark slots above: 0 and 3 hash to even numbers and show sparks, 1 and
  // 2 to odd ones and show none. Changing the hash would therefore change the spark pattern as
  // well.
  const Case cases[] = {{0u, 3232319850u},     {1u, 663891101u},   {2u, 3329832309u},
                        {3u, 2278584254u},     {12345u, 232713235u},
                        {0xffffffffu, 1895078355u}};
  for (const Case& c : cases) EXPECT_EQ(wang_hash32(c.in), c.out) << c.in;
}

TEST(AuraColours, TwelveEntriesAndNothingOutside) {
  // The colour comes back through this argument and the result only tells whether the number was
  // known. Numbers start at 1, so 0 and 13 are the nearest ones refused.
  std::array<std::uint8_t, 3> rgb{};
  ASSERT_TRUE(aura_colour(1, rgb));
  EXPECT_EQ(rgb, (std::array<std::uint8_t, 3>{255, 60, 60}));
  ASSERT_TRUE(aura_colour(10, rgb));
  EXPECT_EQ(rgb, (std::array<std::uint8_t, 3>{255, 155, 61}));
  ASSERT_TRUE(aura_colour(12, rgb));
  EXPECT_EQ(rgb, (std::array<std::uint8_t, 3>{95, 227, 214}));
  for (int bad : {0, 13, -1, 255}) EXPECT_FALSE(aura_colour(bad, rgb)) << bad;
}

}  // namespace
