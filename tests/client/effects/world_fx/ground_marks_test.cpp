// The ground marks as the program asks for them: the triangles (or 3D decals)
// each mark becomes, the reach of an aimed spell, the tiles it lights and the
// trap marks, read back through the marks' draw hook.
#include "client/effects/world_fx/ground_marks.h"

#include <gtest/gtest.h>


#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "client/render/view_projection.h"
#include "client/windows/traps/trap_kinds.h"
#include "client/windows/traps/trap_state.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

// One flat mark as the draw hook received it, reduced to its centre and colour, with the six
// vertices kept for shape checks.
struct Mark {
  int kind = 0;
  bool screen = false;
  float x = 0;  // centre
  float y = 0;
  sf::Color colour;
  std::array<sf::Vertex, 6> v{};
};

// Puts recording hooks in place of real textures and drawing, so a test calls the game's draw
// methods and then reads marks, or the decal list on a 3D map. The player stands at tile (50, 40),
// from which reach is measured.
class GroundMarks : public qm::test::NpcWindowFixture {
 protected:
  GroundMarks() {
    GroundMarkHooks h;
    // Width and height differ from each other and from kind to kind, so texture coordinates taken
    // from the wrong kind or axis show up. An empty result stands for a texture that is not
    // loaded.
    h.texture = [this](int kind) -> MarkTexture {
      if (!textures_ready || kind < 0 || kind > 4) return {};
      return {texture_of(kind), 64.0f + kind, 32.0f + kind};
    };
    h.draw = [this](const GroundMarkTriangles& t) {
      Mark m;
      m.kind = t.kind;
      m.screen = t.screen;
      // The quad's centre: the middle of its diagonal (first and third corners).
      m.x = (t.vertices[0].position.x + t.vertices[2].position.x) / 2;
      m.y = (t.vertices[0].position.y + t.vertices[2].position.y) / 2;
      m.colour = t.vertices[0].color;
      m.v = t.vertices;
      marks.push_back(m);
    };
    // The hooks capture this fixture, so the destructor must replace them before the members they
    // use are gone.
    set_ground_mark_hooks(std::move(h));
    map3d::decal_list().clear();
    game.player->tile_x = 50;
    game.player->tile_y = 40;
  }
  // Puts back the process-wide state the tests change: hooks, 3D view, trap state and the spell
  // circle setting.
  ~GroundMarks() override {
    set_ground_mark_hooks({});
    switch_3d(false);
    TrapState::instance().reset();
    ConfigManager::get().interface.showSpellCircle = false;
  }

  // The map name and the active view are switched together, and decals left from the previous mode
  // are dropped so that counts start at zero.
  void switch_3d(bool on) {
    map3d::state().name = on ? "demo3d" : "";
    qm::shared::render::view_projection_state().view_active = on;
    map3d::decal_list().clear();
  }

  // Spell slot 7 with this area (kind, radius x, radius y, shape, size).
  void define_spell(std::array<std::int32_t, 5> values) {
    auto magic = std::make_unique<CMagic>();
    magic->name = "Area";
    magic->values = values;
    // Replaces the spell an earlier call put in the slot, so one test can go through several
    // areas.
    game.magic_table[7] = std::move(magic);
  }

  // The clock where the marks' pulse stands at a crest (sin(22 t) = 1),
  // whenever their time began.
  void pulse_at_crest() {
    // Works back from the clock to the moment the marks' time began, so the crest can be set as an
    // absolute time and a second call lands on the same spot.
    const std::int64_t start = now - std::llround(static_cast<double>(seconds_since_start()) * 1000.0);
    // 4000 full turns plus a quarter, over 22, is about 1142.47 seconds. Rounding to milliseconds
    // shifts the phase by some hundredths of a radian at most, which hardly moves a sine at its
    // crest.
    const double crest = (std::numbers::pi / 2 + 2 * std::numbers::pi * 4000) / 22.0;
    now = start + std::llround(crest * 1000.0);
  }

  // Kind alone is not enough: a glow and its white core are both kMarkGlow and differ in blend,
  // screen for the glow and additive for the core. Draw order is kept, which the index checks rely
  // on.
  std::vector<Mark> of_kind(int kind, bool screen) const {
    std::vector<Mark> out;
    for (const Mark& m : marks) {
      if (m.kind == kind && m.screen == screen) out.push_back(m);
    }
    return out;
  }

  // Tile x relative to the view at the player's row (view corner 40, 30).
  static float screen_x(int tx) { return static_cast<float>((tx - 40) * 32); }
  // No half tile is added: row 42 gives (42 - 30) x 32 = 384.
  static float screen_y(int ty) { return static_cast<float>((ty - 30) * 32); }
  void preview(int tx, int ty) { game.draw_spell_target_preview(7, tx, ty, 40, 30, 0, 0); }

  // Stand-ins the marks only pass along (no texture is made without a display).
  const sf::Texture* texture_of(int kind) const {
    // The address of a distinct int per kind serves as the texture's identity. It may be compared
    // and passed on, but not dereferenced.
    return reinterpret_cast<const sf::Texture*>(&texture_ids[static_cast<std::size_t>(kind)]);
  }
  std::array<int, 5> texture_ids{};
  bool textures_ready = true;
  std::vector<Mark> marks;
};

// Expected channel value, rounded to nearest: lit(0.96, 226) is 216.96, so 217.
sf::Uint8 lit(float a, float c) { return static_cast<sf::Uint8>(std::lround(a * c)); }

TEST(GroundMarkRules, ReachPullsTheTargetInsideTwelveByNine) {
  struct Case {
    const char* what;
    int tx, ty;
    AreaTile want;
  };
  // The player is at (50, 40). One factor scales both axes, so the direction of aim is kept: 20
  // right and 20 down become 9 and 9. The last row checks that huge distances survive the
  // arithmetic.
  const Case cases[] = {
      {"in reach", 58, 45, {58, 45}},
      {"20 right", 70, 40, {62, 40}},
      {"20 left", 30, 40, {38, 40}},
      {"15 down", 50, 55, {50, 49}},
      // Both too far: the tighter axis (9 / 20) scales both.
      {"20 right, 20 down", 70, 60, {59, 49}},
      {"far off the map", 2'000'000'000, -2'000'000'000, {59, 31}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clamp_spell_reach(50, 40, c.tx, c.ty), c.want) << c.what;
  }
}

// The ranges start below zero, so negative tiles must also give a value from 0 up to but not
// including 1.
TEST(GroundMarkRules, TileRandomIsFixedPerTileAndInTheUnitRange) {
  for (int x = -3; x < 40; x += 7) {
    for (int y = -5; y < 30; y += 3) {
      const float r = tile_random(x, y);
      EXPECT_GE(r, 0.0f);
      EXPECT_LT(r, 1.0f);
      EXPECT_EQ(r, tile_random(x, y));
    }
  }
  // Guards against a mix that treats x and y alike, which would give mirrored tiles the same
  // value.
  EXPECT_NE(tile_random(3, 4), tile_random(4, 3));
}

TEST_F(GroundMarks, FlatMarkIsTwoSquashedTrianglesOfTheWholeTexture) {
  const GroundMarkPainter p(nullptr, nullptr, 0, 0, 0, 0);
  struct Case {
    int kind;
    float f;
  };
  // f is the vertical squash: runes and glows lie flattened at 0.56, while the tile mark keeps its
  // full height.
  for (const Case& c : {Case{kMarkRune, 0.56f}, Case{kMarkGlow, 0.56f}, Case{kMarkTile, 1.0f}}) {
    marks.clear();
    const float angle = 0.5f;
    p.draw_ground_mark(c.kind, {200, 100, 50}, 100, 80, 10, angle, 0.5f, additive_blend());
    ASSERT_EQ(marks.size(), 1u) << c.kind;
    const Mark& m = marks[0];
    const float cs = std::cos(angle) * 10;
    const float sn = std::sin(angle) * 10;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Two triangles share the diagonal from corner 0 to corner 2, so vertices 0, 1, 2 and 5 are
    // the four distinct corners checked for texture coordinates.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
      const float u = corners[order[i]][0];
      const float v = corners[order[i]][1];
      EXPECT_NEAR(m.v[static_cast<std::size_t>(i)].position.x, 100 + u * cs - v * sn, 1e-3) << c.kind;
      // The squash comes after the rotation. Squashing first would tilt the flattened shape
      // instead of laying it on the ground.
      EXPECT_NEAR(m.v[static_cast<std::size_t>(i)].position.y, 80 + (u * sn + v * cs) * c.f, 1e-3) << c.kind;
    }
    // The whole texture, corner to corner.
    EXPECT_EQ(m.v[0].texCoords, sf::Vector2f(0, 0));
    EXPECT_EQ(m.v[1].texCoords, sf::Vector2f(64.0f + c.kind, 0));
    EXPECT_EQ(m.v[2].texCoords, sf::Vector2f(64.0f + c.kind, 32.0f + c.kind));
    EXPECT_EQ(m.v[5].texCoords, sf::Vector2f(0, 32.0f + c.kind));
    // 1.6 x 0.5 of each channel; the vertex alpha stays whole.
    EXPECT_EQ(m.colour, sf::Color(lit(0.8f, 200), lit(0.8f, 100), lit(0.8f, 50), 255));
    EXPECT_FALSE(m.screen);
  }
  marks.clear();
  p.draw_ground_mark(kMarkGlow, {200, 100, 50}, 0, 0, 10, 0, 0.0f, screen_blend());
  p.draw_ground_mark(kMarkGlow, {200, 100, 50}, 0, 0, 10, 0, -1.0f, screen_blend());
  EXPECT_TRUE(marks.empty()) << "no light, no mark";
  // The cap is on the product 1.6 x strength, here 4.8, and not on the single channels: otherwise
  // 200 would saturate at 255 and the hue would shift.
  p.draw_ground_mark(kMarkGlow, {200, 100, 50}, 0, 0, 10, 0, 3.0f, screen_blend());
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].colour, sf::Color(200, 100, 50, 255)) << "strength stops at 1";
  EXPECT_TRUE(marks[0].screen);
}

TEST_F(GroundMarks, On3dMapsEachMarkIsOneDecalAndNoTriangles) {
  switch_3d(true);
  // A view corner and offsets other than zero, so the decal must be moved from view to map
  // coordinates: x is 10 x 32 + 5 + 30 = 355.
  const GroundMarkPainter p(nullptr, nullptr, 10, 20, 5, 7);
  struct Case {
    int kind;
    float f;
    bool screen;
  };
  for (const Case& c : {Case{kMarkRune, 0.56f, false}, Case{kMarkTile, 1.0f, true}}) {
    map3d::decal_list().clear();
    const float angle = 1.1f;
    p.draw_ground_mark(c.kind, {255, 51, 0}, 30, 40, 20, angle, 0.5f,
                       c.screen ? screen_blend() : additive_blend());
    ASSERT_EQ(map3d::decal_list().size(), 1u) << c.kind;
    const map3d::decal_t& d = map3d::decal_list()[0];
    const float cs = std::cos(angle) * 20;
    const float sn = std::sin(angle) * 20;
    EXPECT_EQ(d.texture, texture_of(c.kind));
    EXPECT_FLOAT_EQ(d.x, 10 * 32 + 5 + 30);
    EXPECT_FLOAT_EQ(d.y, 20 * 32 + 7 + 40);
    // The axes are the quad's half edges after rotation; the squash touches just their y parts, as
    // with the flat vertices.
    EXPECT_NEAR(d.axis_u[0], cs, 1e-4);
    EXPECT_NEAR(d.axis_u[1], sn * c.f, 1e-4);
    EXPECT_NEAR(d.axis_v[0], -sn, 1e-4);
    EXPECT_NEAR(d.axis_v[1], cs * c.f, 1e-4);
    EXPECT_NEAR(d.color[0], 0.8f, 1e-5);
    // Decal colours are fractions of 1: 51 / 255 = 0.2, times 1.6 x 0.5, is 0.16.
    EXPECT_NEAR(d.color[1], 0.16f, 1e-5);
    EXPECT_NEAR(d.color[2], 0.0f, 1e-5);
    // A decal has no blend mode of its own to compare here; the soft flag carries the choice of
    // screen over additive.
    EXPECT_EQ(d.soft, c.screen);
  }
  EXPECT_TRUE(marks.empty()) << "no triangles on the 3D map";

  // A whole preview: one decal per mark, four per tile.
  map3d::decal_list().clear();
  define_spell({3, 1, 1, 0, 0});
  preview(52, 40);
  EXPECT_EQ(map3d::decal_list().size(), 9u * 4u);
  EXPECT_TRUE(marks.empty());
}

TEST_F(GroundMarks, TargetInReachIsGoldOnEveryTileOfTheArea) {
  define_spell({3, 1, 1, 0, 0});
  // 3 right and 2 down of the player, well inside the reach, so a single gold area is expected and
  // no red one.
  preview(53, 42);
  const std::vector<Mark> glows = of_kind(kMarkGlow, true);
  ASSERT_EQ(glows.size(), 9u);
  // 0.96 is 1.6 x 0.6, the share of full strength a glow gets.
  const sf::Color gold(lit(0.96f, 255), lit(0.96f, 226), lit(0.96f, 160), 255);
  for (const Mark& g : glows) EXPECT_EQ(g.colour, gold);
  EXPECT_FLOAT_EQ(glows[0].x, screen_x(53));
  EXPECT_FLOAT_EQ(glows[0].y, screen_y(42)) << "the target first";
  // Cores, runes and the runes' white: the other three per tile.
  EXPECT_EQ(of_kind(kMarkGlow, false).size(), 9u);
  EXPECT_EQ(of_kind(kMarkRune, false).size(), 18u);
  EXPECT_EQ(marks.size(), 36u);
  // All glows come before the first rune.
  std::size_t last_glow = 0;
  // Starts at the count as a "not found yet" value, so the loop keeps the first rune and ignores
  // later ones. last_glow takes in the white cores too, as they share the kind.
  std::size_t first_rune = marks.size();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i].kind == kMarkGlow) last_glow = i;
    if (marks[i].kind == kMarkRune && first_rune == marks.size()) first_rune = i;
  }
  EXPECT_LT(last_glow, first_rune);
}

TEST_F(GroundMarks, AimingTwentyRightLightsOrangeToTwelveAndPulsingRedToTheTarget) {
  define_spell({1, 0, 0, 0, 0});  // the target alone
  // Must come before the preview, which takes its pulse from the clock at the time of the call.
  pulse_at_crest();
  preview(70, 40);
  const std::vector<Mark> glows = of_kind(kMarkGlow, true);
  ASSERT_EQ(glows.size(), 2u);
  // 0.384 is 0.96 x 0.4: the reachable part is drawn dimmer when the aim goes beyond it.
  const sf::Color orange(lit(0.384f, 255), lit(0.384f, 150), lit(0.384f, 40), 255);
  EXPECT_EQ(glows[0].colour, orange);
  EXPECT_FLOAT_EQ(glows[0].x, screen_x(62)) << "12 tiles out";
  EXPECT_FLOAT_EQ(glows[0].y, screen_y(40));
  // 0.75 + 0.25 sin = 1 at the crest: 1.6 x 0.6 of the red.
  EXPECT_EQ(glows[1].colour, sf::Color(lit(0.96f, 255), lit(0.96f, 50), lit(0.96f, 40), 255));
  EXPECT_FLOAT_EQ(glows[1].x, screen_x(70)) << "red on the aimed tile";

  // Half a turn on: the red at 0.5.
  marks.clear();
  // Half a period is pi / 22 seconds, about 143 ms. The sine is then -1, so the pulse is 0.75 -
  // 0.25 = 0.5 and the red falls from 0.96 to 0.48.
  now += std::llround(std::numbers::pi / 22.0 * 1000.0);
  preview(70, 40);
  const std::vector<Mark> trough = of_kind(kMarkGlow, true);
  ASSERT_EQ(trough.size(), 2u);
  EXPECT_EQ(trough[0].colour, orange) << "the reachable part does not pulse";
  EXPECT_EQ(trough[1].colour, sf::Color(lit(0.48f, 255), lit(0.48f, 50), lit(0.48f, 40), 255));
}

TEST_F(GroundMarks, SomeKindsMarkOnlyTheTargetWhateverTheirValues) {
  for (int kind : {19, 26, 30}) {
    marks.clear();
    // Radii, shape and size are all set, so a kind that used them would light more than the four
    // marks of one tile.
    define_spell({kind, 5, 5, 2, 4});
    preview(53, 42);
    ASSERT_EQ(marks.size(), 4u) << kind;
    for (const Mark& m : marks) {
      EXPECT_FLOAT_EQ(m.x, screen_x(53)) << kind;
      EXPECT_FLOAT_EQ(m.y, screen_y(42)) << kind;
    }
  }
  // The square of kind 14 lights its whole area.
  marks.clear();
  // Both radii are 0, so the 25 tiles come from the size: 2 to each side makes 5 x 5.
  define_spell({14, 0, 0, 2, 2});
  preview(53, 42);
  EXPECT_EQ(of_kind(kMarkGlow, true).size(), 25u);
}

TEST_F(GroundMarks, NothingWithoutASpellAreaTexturesOrPlayer) {
  define_spell({0, 3, 3, 0, 0});
  preview(53, 42);
  EXPECT_TRUE(marks.empty()) << "area kind 0";
  game.magic_table[7].reset();
  preview(53, 42);
  EXPECT_TRUE(marks.empty()) << "no spell";
  define_spell({3, 1, 1, 0, 0});
  // 100 and -1 must be turned away before the table is read; slot 7 holds a valid spell, so an
  // empty slot there is not what keeps the list empty.
  game.draw_spell_target_preview(100, 53, 42, 40, 30, 0, 0);
  game.draw_spell_target_preview(-1, 53, 42, 40, 30, 0, 0);
  EXPECT_TRUE(marks.empty()) << "index out of range";
  // The spell and player are valid again from here, so the missing textures are the one reason for
  // no marks, for the preview and both trap calls.
  textures_ready = false;
  preview(53, 42);
  game.draw_trap_mark(50, 40, 0xFF8A30, 26, 1.0f, 40, 30, 0, 0);
  game.draw_trap_placement_area(50, 40, 1, 0xFF8A30, true, 40, 30, 0, 0);
  EXPECT_TRUE(marks.empty()) << "no textures";
  textures_ready = true;
  CPlayer* player = game.player;
  game.player = nullptr;
  preview(53, 42);
  // Put back before the check, so the fixture has its player again whatever the outcome.
  game.player = player;
  EXPECT_TRUE(marks.empty()) << "no player";
}

TEST_F(GroundMarks, TrapMarkIsOneGlowOfItsSizeAndColour) {
  // The pixel offsets are subtracted: (45 - 40) x 32 - 3 = 157 and (33 - 30) x 32 - 4 = 92. The
  // colour is packed as red, green, blue from the high byte down.
  game.draw_trap_mark(45, 33, 0x7ECEFF, 26, 0.5f, 40, 30, 3, 4);
  ASSERT_EQ(marks.size(), 1u);
  const Mark& m = marks[0];
  EXPECT_EQ(m.kind, kMarkGlow);
  EXPECT_TRUE(m.screen);
  EXPECT_FLOAT_EQ(m.x, 5 * 32 - 3);
  EXPECT_FLOAT_EQ(m.y, 3 * 32 - 4);
  EXPECT_NEAR(m.v[1].position.x - m.v[0].position.x, 52.0f, 1e-3) << "size is the half width";
  EXPECT_EQ(m.colour, sf::Color(lit(0.48f, 0x7E), lit(0.48f, 0xCE), lit(0.48f, 0xFF), 255));
}

TEST_F(GroundMarks, TrapAreaCoversItsSquareRowsFirstAndPulsesRedOutOfReach) {
  game.draw_trap_placement_area(45, 33, 0, 0x96E25C, true, 40, 30, 0, 0);
  ASSERT_EQ(marks.size(), 4u) << "radius 0 is one tile";
  const int kinds[4] = {kMarkGlow, kMarkGlow, kMarkRune, kMarkTile};
  const float halves[4] = {52.2f, 18.27f, 36.975f, 16.0f};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(marks[i].kind, kinds[i]) << i;
    EXPECT_FLOAT_EQ(marks[i].x, 5 * 32.0f) << i;
    EXPECT_FLOAT_EQ(marks[i].y, 3 * 32.0f) << i;
    // The rune is turned by its tile's angle, so the x distance between its first two corners is
    // not its width.
    if (i != 2) {
      EXPECT_NEAR(marks[i].v[1].position.x - marks[i].v[0].position.x, 2 * halves[i], 1e-3) << i;
    }
  }
  EXPECT_EQ(marks[0].colour, sf::Color(lit(0.96f, 0x96), lit(0.96f, 0xE2), lit(0.96f, 0x5C), 255));
  // The core is white whatever the trap's colour, at 1.6 x 0.22 = 0.352.
  EXPECT_EQ(marks[1].colour, sf::Color(lit(0.352f, 255), lit(0.352f, 255), lit(0.352f, 255), 255));

  marks.clear();
  pulse_at_crest();
  now += std::llround(std::numbers::pi / 22.0 * 1000.0);  // the trough: 0.5
  game.draw_trap_placement_area(45, 33, 1, 0x96E25C, false, 40, 30, 0, 0);
  ASSERT_EQ(marks.size(), 36u);
  const std::vector<Mark> glows = of_kind(kMarkGlow, true);
  ASSERT_EQ(glows.size(), 9u);
  for (std::size_t i = 0; i < glows.size(); ++i) {
    // The square runs from tile (44, 32) to (46, 34), columns 4 to 6 and rows 2 to 4 of the view.
    // The remainder gives the column and the quotient the row, so a column-first order would fail.
    EXPECT_FLOAT_EQ(glows[i].x, (4 + static_cast<int>(i % 3)) * 32.0f) << i;
    EXPECT_FLOAT_EQ(glows[i].y, (2 + static_cast<int>(i / 3)) * 32.0f) << i;
    // Out of reach the red replaces the green that was passed in; it is not mixed with it.
    EXPECT_EQ(glows[i].colour, sf::Color(lit(0.48f, 255), lit(0.48f, 50), lit(0.48f, 40), 255));
  }
}

// Through the game screen's frame: the preview only while aiming a spell
// with the setting on; the trap marks either way.
TEST_F(GroundMarks, GameScreenPreviewsOnlyWithTheSpellCircleSetting) {
  define_spell({3, 1, 1, 0, 0});
  WorldTrap trap;
  trap.id = 1;
  // On the screen of the fixture's view (at tile 0, 0).
  trap.x = 5;
  trap.y = 4;
  trap.kind = 3;
  game.world_traps = {trap};
  // Renders one whole frame and returns a copy of its marks, since the next call clears the list.
  // The pointing mode goes back to 0 so that aiming does not carry over.
  const auto frame_marks = [this](bool setting, int mode, int action) {
    ConfigManager::get().interface.showSpellCircle = setting;
    on_game->pointing_mode = static_cast<std::uint8_t>(mode);
    on_game->pointing_action = action;
    marks.clear();
    on_game->on_render();
    on_game->pointing_mode = 0;
    return marks;
  };
  const auto rune_count = [](const std::vector<Mark>& ms) {
    int n = 0;
    for (const Mark& m : ms) n += m.kind == kMarkRune;
    return n;
  };
  const auto trap_glows = [](const std::vector<Mark>& ms) {
    int n = 0;
    // The trap's glow is told from the preview's by its blue channel: 0.768 x 0x5C rounds to 71,
    // while the orange and red glows stay at 38 or below.
    for (const Mark& m : ms) n += m.kind == kMarkGlow && m.screen && m.colour.b == lit(0.768f, 0x5C);
    return n;
  };

  const std::vector<Mark> aiming = frame_marks(true, 1, 107);
  // The mouse rests at the view's corner, out of reach of the player: the
  // reachable part and the rest, nine tiles each, two runes a tile.
  EXPECT_EQ(rune_count(aiming), 36);
  EXPECT_EQ(trap_glows(aiming), 1);

  const std::vector<Mark> off = frame_marks(false, 1, 107);
  EXPECT_EQ(rune_count(off), 0) << "the setting off: no preview";
  EXPECT_EQ(trap_glows(off), 1) << "the trap keeps its mark";

  EXPECT_EQ(rune_count(frame_marks(true, 0, 107)), 0) << "not aiming";
  // Same mode and setting as the first frame, so the action alone decides that no preview appears.
  EXPECT_EQ(rune_count(frame_marks(true, 1, 42)), 0) << "aiming something else";
}

}  // namespace
