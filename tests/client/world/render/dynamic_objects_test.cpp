// The dynamic ground objects of a tile, recorded on their sheets: each kind's
// drawing, the moving thing's direction and frame, the cursor focus of the
// small ground objects and the stand-ins that take a kind over.
#include "client/world/render/dynamic_objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/effects/sprite_fx/hd_fire.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/commands/object_picking.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RandScript;
using qm::test::RecordingSprite;

// Screen point and tile have four different values, so swapped arguments show up in the expected
// draws.
constexpr int kX = 300;
constexpr int kY = 200;
constexpr int kTileX = 40;
constexpr int kTileY = 50;
constexpr int kHudLine = 540;
// Sheet tags in the shared log: CGame::sprites numbers as they are, effect
// sheets as 1000 + number.
constexpr int kEffect = 1000;

// One logged draw cut down to the values the tables compare. The colour counts even when tint is
// false, so an untinted draw must leave it at zero to equal plain().
struct Seen {
  int sheet;
  int x, y, frame;
  float alpha;
  bool tint;
  int r, g, b;
  bool shadow;
  bool operator==(const Seen&) const = default;
};

// Found by the test library when a comparison fails; without it the values would be printed as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{sheet " << s.sheet << " at " << s.x << "," << s.y << " frame " << s.frame
             << " alpha " << s.alpha << " tint " << s.tint << " " << s.r << "," << s.g << ","
             << s.b << " shadow " << s.shadow << "}";
}

Seen plain(int sheet, int x, int y, int frame, float alpha = 1.0f) {
  return {sheet, x, y, frame, alpha, false, 0, 0, 0, false};
}
Seen tinted(int sheet, int x, int y, int frame, float alpha, int r, int g, int b) {
  return {sheet, x, y, frame, alpha, true, r, g, b, false};
}
Seen shadowed(int sheet, int x, int y, int frame) {
  return {sheet, x, y, frame, 1.0f, false, 0, 0, 0, true};
}

// Notes the projection state each draw runs under.
class AnchorProbeSprite : public RecordingSprite {
 public:
  using RecordingSprite::RecordingSprite;
  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams* params) override {
    // The projection state is global and is restored once the object is drawn, so it has to be
    // copied during the draw.
    states.push_back(qm::shared::render::save_sprite_draw_state());
    RecordingSprite::draw(x, y, frame, params);
  }
  std::vector<qm::shared::render::SpriteDrawState> states;
};

// Like a real sheet: refuses frames it does not have and keeps the rectangle
// of its last draw until told otherwise.
class BoundsKeepingSprite : public RecordingSprite {
 public:
  using RecordingSprite::RecordingSprite;
  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams* params) override {
    // A refused frame is neither logged nor allowed to touch last_, so the previous draw's
    // rectangle is still reported afterwards.
    if (frame < 0 || frame >= frame_count()) return;
    RecordingSprite::draw(x, y, frame, params);
    // The qualified call reaches the base's rectangle; an unqualified one would return last_
    // itself.
    last_ = RecordingSprite::last_bounds_rect();
  }
  void set_bounds_at(int, int, int frame) override {
    // Only a frame the sheet does not have clears the rectangle. {0, -1, 0, 0} is also the
    // starting value, before anything was drawn.
    if (frame < 0 || frame >= frame_count()) last_ = {0, -1, 0, 0};
  }
  qm::shared::sprite::BoundsRect last_bounds_rect() const override { return last_; }

 private:
  qm::shared::sprite::BoundsRect last_{0, -1, 0, 0};
};

class DynamicObjects : public ::testing::Test {
 protected:
  DynamicObjects() : screen_(&game_) {}

  void SetUp() override {
    // The cursor's hover target is shared state, so it is cleared on both sides of a test.
    mouse_cursor::reset();
    for (int n : {400, 401, 402}) sheet(n, static_cast<std::uint64_t>(n), game_.sprites);
    for (int n : {0, 9, 13, 17, 23}) {
      sheet(kEffect + n, static_cast<std::uint64_t>(n), game_.effect_sprites);
    }
  }
  void TearDown() override {
    // A test's drawer captures that test's locals by reference, so it must be gone before a later
    // test draws a fire.
    set_hd_fire_drawer({});
    qm::shared::effects::world_fx_state().effects_in_3d = false;
    mouse_cursor::reset();
  }

  RecordingSprite* sheet(int tag, std::uint64_t number, SpriteTable& table) {
    // The focus tests rely on the 20 x 30 frame size: from the draw point (300, 200) the sheet
    // reaches to (320, 230).
    auto* s = new AnchorProbeSprite(40, 20, 30);
    // All sheets write to one log, which keeps the order of draws across different sheets.
    s->set_log(&log_, tag);
    table.set(number, s);
    return s;
  }

  void draw(int kind, std::int8_t phase, std::uint32_t now = 0) {
    // The phase is part of the tile's state and not an argument, so it stays in cell_ until the
    // next call sets it.
    cell_.ground_object_frame = phase;
    world_layers::draw_dynamic_object(screen_, cell_, kind, kTileX, kTileY, kX, kY, now,
                                      kHudLine);
  }

  std::vector<Seen> seen() const {
    std::vector<Seen> out;
    for (const auto& e : log_) {
      const auto& p = e.draw.params;
      out.push_back({e.tag, e.draw.x, e.draw.y, e.draw.frame, p.alpha, p.tint, p.tint_r,
                     p.tint_g, p.tint_b, p.shadow});
    }
    return out;
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  Screen_OnGame screen_;
  MapCell cell_;
  std::vector<RecordingSprite::SharedLogEntry> log_;
};

// ---- the moving thing's direction and frame

TEST(DynamicObjectDirection, FollowsTheStepWithTheTunedThresholds) {
  struct Case {
    int dx, dy, direction;
  };
  // Directions run clockwise from 1 for up, with y growing downwards, and no step at all counts as
  // up. The ratio of dx to dy decides: (1, -3) is 0.33333, just over the threshold, so diagonal 2,
  // while (1, -4) is 0.25 and gives up. The last row takes the step to the ends of a signed byte.
  const Case cases[] = {
      {0, 0, 1},  {0, -2, 1},  {0, 2, 5},   {-1, 0, 7},  {1, 0, 3},
      // a third lies just past 0.3333 on either side
      {1, -3, 2}, {1, 3, 4},   {-1, 3, 6},  {-1, -3, 8},
      // 3 itself still belongs to the diagonal, past it the axis
      {3, 1, 4},  {-3, -1, 8}, {-3, 1, 6},  {4, 1, 3},   {-4, 1, 7}, {4, -1, 3},
      {1, 4, 5},  {1, -4, 1},  {-1, -4, 1}, {1, -1, 2},  {-1, 1, 6}, {-1, -1, 8},
      {1, 1, 4},  {-128, 127, 6}, {127, -128, 2}, {-128, -128, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dynamic_object_direction(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
  }
}

TEST(DynamicObjectFrame, CyclesEvery150MsShiftedByTileInItsDirectionBlock) {
  struct Case {
    std::uint32_t now;
    int tile_x, tile_y, direction, frame;
  };
  // The frame is (direction - 1) * 4 plus the low two bits of now / 150 - tile_x + tile_y. For
  // 1650 ms in direction 2 that is 4 + (11 & 3) = 7. With tile_x 13 the sum is -13, whose low bits
  // are 3, so direction 8 gives 28 + 3 = 31. The largest clock value must be divided as unsigned:
  // read as -1 it would give frame 0, not 3.
  const Case cases[] = {
      {0, 0, 0, 1, 0},       {149, 0, 0, 1, 0},     {150, 0, 0, 1, 1},
      {1650, 0, 0, 2, 7},    {1500, 3, 5, 1, 0},    {1500, 3, 6, 1, 1},
      // the sum is taken as an unsigned two-bit value even below zero
      {0, 13, 0, 8, 31},     {0, 1, 0, 5, 19},      {4294967295u, 0, 0, 1, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dynamic_object_frame(c.now, c.tile_x, c.tile_y, c.direction), c.frame)
        << c.now << " " << c.tile_x << "," << c.tile_y;
  }
}

// ---- the drawing of each kind

TEST_F(DynamicObjects, EachKindDrawsItsSheetsInOrder) {
  struct Case {
    int kind;
    std::int8_t phase;
    std::vector<int> rand;
    std::vector<Seen> expected;
  };
  // For the fires, random values 0, 1 and 2 give the glow an alpha of 0.25, 0.5 and 0.7, and the
  // flame's frame is the phase over 3: 23 gives 7. Kinds 11 and 12 add 8 and 16 to the phase, so
  // -2 becomes 6 and 14, whereas kind 10 draws nothing for a negative phase. A jitter value of 3
  // moves the sprite by one pixel, as 1 does.
  const Case cases[] = {
      {1, 7, {1}, {plain(kEffect + 0, kX, kY, 1, 0.5f), plain(kEffect + 9, kX, kY, 2, 0.7f)}},
      {14, 23, {0}, {plain(kEffect + 0, kX, kY, 1, 0.25f), plain(kEffect + 9, kX, kY, 7, 0.7f)}},
      {1, 5, {5}, {plain(kEffect + 0, kX, kY, 1, 0.7f), plain(kEffect + 9, kX, kY, 1, 0.7f)}},
      {3, 4, {}, {}},
      {6, 3, {}, {plain(402, kX, kY, 3)}},
      {15, 2, {}, {plain(402, kX, kY, 2)}},
      {7, 6, {}, {plain(402, kX, kY, 6)}},
      {16, 5, {}, {plain(402, kX, kY, 5)}},
      {8, 4, {3}, {tinted(kEffect + 0, kX, kY, 1, 0.7f, 186, 186, 186),
                   plain(kEffect + 13, kX, kY, 4, 0.7f)}},
      {8, 0, {4}, {tinted(kEffect + 0, kX, kY, 1, 0.7f, 184, 184, 184),
                   plain(kEffect + 13, kX, kY, 0, 0.7f)}},
      {9, 11, {}, {plain(kEffect + 17, kX, kY, 11, 0.7f)}},
      // jitter: y from the first draw, x from the second
      {10, 2, {1, 0}, {plain(kEffect + 23, kX, kY + 1, 2, 0.5f)}},
      {10, 0, {0, 1}, {plain(kEffect + 23, kX + 1, kY, 0, 0.5f)}},
      {10, -1, {}, {}},
      {11, 3, {1, 1}, {plain(kEffect + 23, kX + 1, kY + 1, 11, 0.5f)}},
      {11, -2, {0, 0}, {plain(kEffect + 23, kX, kY, 6, 0.5f)}},
      {12, -2, {0, 3}, {plain(kEffect + 23, kX + 1, kY, 14, 0.5f)}},
      {13, 9, {2}, {plain(kEffect + 0, kX, kY, 1, 0.7f)}},
      // kinds the client does not know
      {0, 1, {}, {}},
      {17, 1, {}, {}},
      {-3, 1, {}, {}},
      {32767, 1, {}, {}},
  };
  for (const Case& c : cases) {
    log_.clear();
    RandScript rand(c.rand);
    draw(c.kind, c.phase);
    EXPECT_EQ(seen(), c.expected) << "kind " << c.kind << " phase " << int(c.phase);
    // The number of random values taken is checked as well: a kind that draws nothing must take
    // none, and the order they are taken in decides which one moves x and which y.
    EXPECT_EQ(rand.draws(), c.rand.size()) << "kind " << c.kind;
  }
}

TEST_F(DynamicObjects, MovingThingSitsAtItsOffsetFacingItsStep) {
  // The first pair is the pixel offset from the draw point and the second the step. Direction 2
  // owns frames 4 to 7, so cycle position 1 is frame 5.
  cell_.ground_object_drift = {-5, 7, 1, -3};  // direction 2
  draw(2, 0, 1650);                            // cycle 11 - 40 + 50 = 21 -> 1
  EXPECT_EQ(seen(), (std::vector<Seen>{tinted(400, kX - 5, kY + 7, 5, 0.7f, 170, 195, 215)}));
}

TEST_F(DynamicObjects, EveryDrawIsAnchoredAtTheTileAndTheAnchorIsRestored) {
  const qm::shared::render::SpriteDrawState before = qm::shared::render::save_sprite_draw_state();
  RandScript rand({0, 0});
  draw(8, 1);
  // Effect sheet 0 is the first of the two that kind 8 draws. The cast holds because sheet() fills
  // the tables with probe sprites.
  auto* glow = static_cast<AnchorProbeSprite*>(game_.effect_sprites.get(0));
  ASSERT_EQ(glow->states.size(), 1u);
  const auto& options = glow->states[0].options;
  EXPECT_TRUE(options.anchor_locked);
  EXPECT_TRUE(options.depth_refinement);
  EXPECT_EQ(options.anchor_x, static_cast<float>(kX));
  EXPECT_EQ(options.anchor_y, static_cast<float>(kY));
  // An anchor left behind would place whatever is drawn next by this tile.
  EXPECT_EQ(qm::shared::render::save_sprite_draw_state(), before);
}

TEST_F(DynamicObjects, MissingSheetsDrawNothingAndDoNotFail) {
  game_.sprites.clear();
  game_.effect_sprites.clear();
  // The mouse lies where a small object's sheet would be, so a focus taken without any sheet would
  // be noticed.
  mouse_cursor::begin_frame(kX + 5, kY + 5);
  // Runs from one unknown kind to the other, 0 and 17, through all the known ones. Three random
  // values are enough, as no kind takes more than two.
  for (int kind = 0; kind <= 17; ++kind) {
    RandScript rand({0, 0, 0});
    draw(kind, 3);
  }
  EXPECT_FALSE(mouse_cursor::has_hover_target());
}

// ---- small ground objects and the cursor

TEST_F(DynamicObjects, GroundObjectsDrawShadowThenBodyAndTakeTheCursor) {
  struct Case {
    int kind;
    int detail;
    std::vector<Seen> expected;
  };
  // Kinds 4 and 5 share sheet 401 and differ in the frame, 0 or 1. Detail 1 is already enough for
  // the shadow.
  const Case cases[] = {
      {4, 2, {shadowed(401, kX, kY, 0), plain(401, kX, kY, 0)}},
      {5, 1, {shadowed(401, kX, kY, 1), plain(401, kX, kY, 1)}},
      // without detail the shadow goes, the object and its focus stay
      {4, 0, {plain(401, kX, kY, 0)}},
      {5, 0, {plain(401, kX, kY, 1)}},
  };
  for (const Case& c : cases) {
    log_.clear();
    // Drops the last case's target, which would otherwise satisfy the check below; the mouse has
    // to be placed after that and before the draw.
    mouse_cursor::reset();
    ConfigManager::get().display.detailLevel = c.detail;
    mouse_cursor::begin_frame(kX + 10, kY + 10);
    draw(c.kind, 0);
    EXPECT_EQ(seen(), c.expected) << "kind " << c.kind << " detail " << c.detail;
    ASSERT_TRUE(mouse_cursor::has_hover_target()) << "kind " << c.kind;
    EXPECT_EQ(mouse_cursor::hover_target().kind, mouse_cursor::kPickMapObject);
    EXPECT_EQ(mouse_cursor::hover_tile_x(), kTileX);
    EXPECT_EQ(mouse_cursor::hover_tile_y(), kTileY);
  }
}

TEST_F(DynamicObjects, GroundObjectFocusNeedsTheMouseStrictlyInsideAboveTheHud) {
  // The sheet's frames are 20 x 30 from the draw point.
  struct Case {
    int mouse_x, mouse_y, hud_line;
    bool focus;
  };
  // The edges do not count: x must lie in 301..319 and y in 201..229. A mouse exactly on the HUD
  // line, 210 against 210, still takes the focus, and one pixel below it does not.
  const Case cases[] = {
      {kX + 1, kY + 1, kHudLine, true},    {kX + 19, kY + 29, kHudLine, true},
      {kX, kY + 10, kHudLine, false},      {kX + 20, kY + 10, kHudLine, false},
      {kX + 10, kY, kHudLine, false},      {kX + 10, kY + 30, kHudLine, false},
      {kX + 10, kY + 10, kY + 10, true},   {kX + 10, kY + 10, kY + 9, false},
  };
  for (const Case& c : cases) {
    mouse_cursor::reset();
    mouse_cursor::begin_frame(c.mouse_x, c.mouse_y);
    // Called directly because the fixture's draw() fixes the HUD line.
    world_layers::draw_dynamic_object(screen_, cell_, 4, kTileX, kTileY, kX, kY, 0, c.hud_line);
    EXPECT_EQ(mouse_cursor::has_hover_target(), c.focus)
        << c.mouse_x << "," << c.mouse_y << " hud " << c.hud_line;
  }
}

TEST_F(DynamicObjects, GroundObjectTheSheetRefusesTakesNoFocusFromAnEarlierDraw) {
  auto* one_frame = new BoundsKeepingSprite(1, 20, 30);
  game_.sprites.set(401, one_frame);
  mouse_cursor::begin_frame(kX + 10, kY + 10);
  draw(4, 0);
  ASSERT_TRUE(mouse_cursor::has_hover_target());

  mouse_cursor::reset();
  mouse_cursor::begin_frame(kX + 10, kY + 10);
  // The refused draw leaves the rectangle of the earlier one under the mouse, so the focus has to
  // depend on this frame's own bounds.
  draw(5, 0);  // frame 1 is missing
  // Both entries, shadow and body, come from the first draw; the refused frame adds none.
  EXPECT_EQ(one_frame->draws().size(), 2u);
  EXPECT_FALSE(mouse_cursor::has_hover_target());
}

TEST_F(DynamicObjects, KindThreeDrawsNothingAndTakesNoFocus) {
  mouse_cursor::begin_frame(kX + 10, kY + 10);
  draw(3, 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(mouse_cursor::has_hover_target());
}

// ---- stand-ins that take a kind over

TEST_F(DynamicObjects, HdFireReplacesTheSpriteFireOnlyWhenItDraws) {
  std::vector<std::vector<int>> asked;
  bool draws = true;
  // The return value decides: true means the fire has been drawn and the sprites are skipped,
  // false falls back on them.
  set_hd_fire_drawer([&](int tx, int ty, int x, int y) {
    asked.push_back({tx, ty, x, y});
    return draws;
  });

  {
    RandScript rand({2});
    draw(1, 6);
    EXPECT_TRUE(log_.empty());
    // A fire that was taken over uses up no random value.
    EXPECT_EQ(rand.draws(), 0u);
    EXPECT_EQ(asked, (std::vector<std::vector<int>>{{kTileX, kTileY, kX, kY}}));
  }

  draws = false;
  {
    RandScript rand({2});
    draw(14, 6);
    // The fallback is the full sprite fire: the value 2 gives the glow alpha 0.7, and phase 6
    // gives flame frame 2.
    EXPECT_EQ(seen(), (std::vector<Seen>{plain(kEffect + 0, kX, kY, 1, 0.7f),
                                         plain(kEffect + 9, kX, kY, 2, 0.7f)}));
  }

  // Without `spellsHd` there is no HD fire to ask.
  ConfigManager::get().display.spellsHd = false;
  // The drawer would accept, so the two sprite draws below prove that it was not consulted.
  draws = true;
  asked.clear();
  log_.clear();
  RandScript rand({0});
  draw(1, 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(DynamicObjects, GroundEmitterIsLeftToThe3dParticles) {
  qm::shared::effects::world_fx_state().effects_in_3d = true;
  // A single value serves both draws: the first must leave it untouched, so that the second gets
  // the 1 and draws at alpha 0.5.
  RandScript rand({1});
  draw(13, 0);
  EXPECT_TRUE(log_.empty());

  qm::shared::effects::world_fx_state().effects_in_3d = false;
  draw(13, 0);
  EXPECT_EQ(seen(), (std::vector<Seen>{plain(kEffect + 0, kX, kY, 1, 0.5f)}));
}

}  // namespace
