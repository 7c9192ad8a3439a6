// Effects in the 3D map view: each type group's anchor, the projection
// scope a drawn effect opens and always closes, the effects the view's area
// leaves out, and the anchor follow-up effects take from the effect whose
// update made them.
#include "client/effects/engine/map3d_effect_anchor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_manager.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/view_projection.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/client/map3d/query/ground_scenes.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace render = qm::shared::render;

// Checks which anchor an effect gets from its type (none, a point, a segment or hidden), how a
// draw scope turns that anchor into view state, and what a follow-up effect inherits from its
// parent. The table tests pass sample effects to effect_anchor_of and compare the result with a
// hand-written anchor. The fixture tests set the shared view state, open a scope, read the live
// options, and compare a snapshot taken before with one taken after the scope closes. That state
// is global, so a scope that failed to restore it would leak into later draws.
constexpr int kOwner = 3;

// Position (1000, 2000), source tile (10, 20), target (30, 40), height 7.
CEffect sample(int type) {
  CEffect e;
  e.type = static_cast<std::int16_t>(type);
  // The fields hold different numbers so that a rule reading the wrong one shows up. With 32
  // pixels to a tile the source is (320, 640) and the target (960, 1280), while some types read
  // the same fields as plain pixels.
  e.x = 1000;
  e.y = 2000;
  e.src_x = 10;
  e.src_y = 20;
  e.dst_x = 30;
  e.dst_y = 40;
  e.height3d = 7;
  e.value = kOwner;
  e.frame = 2;
  e.frame_max = 8;
  return e;
}

EffectAnchor point(float x, float y) {
  EffectAnchor a;
  a.kind = EffectAnchor::kPoint;
  a.point_x = x;
  a.point_y = y;
  return a;
}

EffectAnchor segment(float sx, float sy, float sh, float ex, float ey, float eh) {
  EffectAnchor a;
  a.kind = EffectAnchor::kSegment;
  a.start_x = sx;
  a.start_y = sy;
  a.start_height = sh;
  a.end_x = ex;
  a.end_y = ey;
  a.end_height = eh;
  return a;
}

EffectAnchor of_kind(EffectAnchor::Kind kind) {
  EffectAnchor a;
  a.kind = kind;
  return a;
}

void expect_anchor(const EffectAnchor& got, const EffectAnchor& want, int type) {
  SCOPED_TRACE(type);
  // Only the fields that belong to the wanted kind are compared below. A failed ASSERT leaves just
  // this helper, so a caller's loop still goes on to its next type.
  ASSERT_EQ(got.kind, want.kind);
  if (want.kind == EffectAnchor::kPoint) {
    EXPECT_FLOAT_EQ(got.point_x, want.point_x);
    EXPECT_FLOAT_EQ(got.point_y, want.point_y);
  } else if (want.kind == EffectAnchor::kSegment) {
    EXPECT_FLOAT_EQ(got.start_x, want.start_x);
    EXPECT_FLOAT_EQ(got.start_y, want.start_y);
    EXPECT_FLOAT_EQ(got.start_height, want.start_height);
    EXPECT_FLOAT_EQ(got.end_x, want.end_x);
    EXPECT_FLOAT_EQ(got.end_y, want.end_y);
    EXPECT_FLOAT_EQ(got.end_height, want.end_height);
  }
}

TEST(EffectAnchorTable, EachTypeGroupAnchorsByItsRule) {
  // The label height comes from the same function for owner 3, so the expected values for types 1
  // and 2 follow it. Type 2 starts that far above its source tile, and the height is both taken
  // off y and stored as the start height.
  const float label = static_cast<float>(npc_label_height(kOwner));
  // A raised segment end has its height subtracted from y: source tile (10, 20) is (320, 640), and
  // 40 pixels up it becomes y = 600 with height 40. A point goes the other way and adds the
  // effect's height: 2000 + 7 = 2007 for type 5, and 20 + 7 = 27 for type 9, which reads src_y as
  // pixels.
  const struct {
    int type;
    EffectAnchor want;
  } cases[] = {
      {1, point(1000, 2000 + label)},
      {2, segment(320, 640 - label, label, 960, 1240, 40)},
      {5, point(1000, 2007)},
      {256, point(1000, 2007)},
      {9, point(1000, 27)},
      {215, point(1000, 27)},
      {16, segment(320, 600, 40, 30, 40, 0)},
      {34, segment(320, 600, 40, 30, 40, 0)},
      {17, point(1000, 2007)},
      {199, point(1000, 2007)},
      {20, segment(0, 0, 40, 0, 0, 40)},
      {253, segment(0, 0, 40, 0, 0, 40)},
      {54, point(1000, 2030)},
      {55, point(1000, 2054)},
      {257, point(1000, 2035)},
      {60, point(10, 20)},
      {209, point(30, 40)},
      {220, point(30, 40)},
      {82, of_kind(EffectAnchor::kHidden)},
      {203, of_kind(EffectAnchor::kHidden)},
      {100, segment(320, 600, 40, 960, 1280, 0)},
      {251, segment(320, 600, 40, 960, 1280, 0)},
      {101, point(960, 1280)},
      {249, point(960, 1280)},
      {151, segment(320, 590, 50, 960, 1280, 0)},
      {222, segment(0, 0, 30, 0, 0, 30)},
      {254, point(1000, 2000)},
  };
  // No game is passed, so type 254, which otherwise looks up the player, falls back to the
  // effect's own position.
  for (const auto& c : cases) expect_anchor(effect_anchor_of(nullptr, sample(c.type)), c.want, c.type);
}

TEST(EffectAnchorTable, AnyOtherTypeFromTheServerHasNone) {
  // Includes both ends of the 16-bit range, since sample() narrows the type to int16. All of these
  // must end in kNone and not in a neighbouring group's rule.
  for (const int type : {0, 3, 19, 58, 78, 207, 241, 258, 999, 32767, -1, -32768}) {
    EXPECT_EQ(effect_anchor_of(nullptr, sample(type)).kind, EffectAnchor::kNone) << type;
  }
}

TEST(EffectAnchorTable, AnInheritedPointReplacesTheOwnPointOnly) {
  for (const int type : {5, 9, 72, 215}) {
    CEffect e = sample(type);
    e.anchored3d = 1;
    e.anchor_x = 111;
    e.anchor_y = -222;
    // The inherited point is used as it stands: y stays -222, without the effect's height of 7
    // being added.
    expect_anchor(effect_anchor_of(nullptr, e), point(111, -222), type);
  }
  // Type 17 also anchors at a point, but ignores an inherited one and keeps 2000 + 7.
  CEffect fixed = sample(17);
  fixed.anchored3d = 1;
  fixed.anchor_x = 111;
  expect_anchor(effect_anchor_of(nullptr, fixed), point(1000, 2007), 17);
}

TEST(EffectAnchorTable, ABoltOnItsOwnTileIsAPointElseALine50PixelsUp) {
  CEffect e = sample(151);
  // With source and target on the same tile there is no line to ramp along, so the bolt becomes
  // the point (10 × 32, 20 × 32).
  e.dst_x = e.src_x;
  e.dst_y = e.src_y;
  expect_anchor(effect_anchor_of(nullptr, e), point(320, 640), 151);
  // One tile of distance is enough for a segment: the target y is 21 × 32 = 672, and the start is
  // 640 - 50 = 590 with height 50.
  e.dst_y = e.src_y + 1;
  expect_anchor(effect_anchor_of(nullptr, e), segment(320, 590, 50, 320, 672, 0), 151);
}

TEST(EffectAnchorTable, AFadingLineSinksWithItsFrames) {
  const struct {
    int frame, frame_max;
    float height;
  } cases[] = {{4, 8, 20}, {0, 8, 40}, {8, 8, 0}, {100, 8, 0}, {-5, 8, 40}, {3, 0, 0}, {3, -4, 0}};
  // The height is 40 × (1 - frame / frame_max), held to 0..40: frame 4 of 8 gives 20, frame 100
  // gives 0 and frame -5 gives 40. A frame_max of zero or less gives 0 instead of dividing by it.
  // Both ends sink together.
  for (const int type : {222, 223}) {
    for (const auto& c : cases) {
      CEffect e = sample(type);
      e.frame = static_cast<std::int8_t>(c.frame);
      e.frame_max = static_cast<std::int8_t>(c.frame_max);
      const EffectAnchor a = effect_anchor_of(nullptr, e);
      ASSERT_EQ(a.kind, EffectAnchor::kSegment);
      EXPECT_FLOAT_EQ(a.start_height, c.height) << c.frame << "/" << c.frame_max;
      EXPECT_FLOAT_EQ(a.end_height, c.height);
    }
  }
}

TEST(EffectAnchorTable, ThePlayersMarkSitsOnThePlayersCell) {
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // With no player set, the mark stays at the effect's own position.
  expect_anchor(effect_anchor_of(&game, sample(254)), point(1000, 2000), 254);
  CPlayer player;
  player.tile_x = 12;
  player.tile_y = 34;
  game.player = &player;
  // The player's tile (12, 34) times 32 gives (384, 1088), and the effect's own position no longer
  // counts.
  expect_anchor(effect_anchor_of(&game, sample(254)), point(384, 1088), 254);
  // The player is declared after the game and so destroyed before it; the pointer must not outlive
  // it.
  game.player = nullptr;
}

TEST(EffectAnchorTable, SegmentHeightIsHeldToTheEnds) {
  const EffectAnchor s = segment(0, 0, 40, 100, 0, 0);
  const struct {
    float x, y, height;
  } cases[] = {{0, 0, 40}, {50, 30, 20}, {75, -9, 10}, {-50, 0, 40}, {300, 0, 0}};
  // The position is projected onto the line, so the distance to the side has no effect: (50, 30)
  // lies halfway and gives 20, (75, -9) three quarters along and gives 10. Positions before the
  // start or past the end take that end's height.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(segment_height_at(s, c.x, c.y), c.height) << c.x;
  // A line no longer than a pixel has only its start.
  EXPECT_FLOAT_EQ(segment_height_at(segment(5, 5, 12, 5.5f, 5.5f, 90), 100, 100), 12.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN position gives the start height and does not spread into the result.
  EXPECT_FLOAT_EQ(segment_height_at(s, nan, 0), 40.0f);
}

// The game's view at (vx, vy) = (600, 1500), the view state a drawing pass
// records beforehand, and the 3D map switched on.
class EffectAnchor3d : public ::testing::Test {
 protected:
  EffectAnchor3d() {
    game_.camera.x = 600;
    game_.camera.y = 1500;
    render::ViewProjectionState& s = render::view_projection_state();
    // These options get values that differ from what a scope writes, so a scope that reset them to
    // defaults, not to what it found, would fail the snapshot comparison.
    s.options.depth_refinement = true;
    s.options.point_offset_x = 1.5f;
    s.options.anchor_x = -3.0f;
    s.suspension_count = 0;
  }
  // Runs before the members are destroyed, so a player that a test has put into the game is
  // detached first.
  ~EffectAnchor3d() override { game_.player = nullptr; }

  // Sets both flags, since a scope only acts when the view is active and the current draw is part
  // of its pass.
  static void view(bool on) {
    render::view_projection_state().view_active = on;
    render::view_projection_state().drawing_in_view = on;
  }
  static render::SpriteDrawState now() { return render::save_sprite_draw_state(); }

  // Members are built in this order and destroyed in reverse, so the fresh statics and the
  // settings home exist for the whole life of the game.
  qm::test::FreshStatics fresh_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
};

TEST_F(EffectAnchor3d, WithTheViewOffNothingIsHiddenOrMoved) {
  view(false);
  const render::SpriteDrawState before = now();
  for (const int type : {5, 82, 100, 3}) {
    CEffect e = sample(type);
    // So far out that the area check would leave it out if it ran with the view off.
    e.x = 1 << 30;
    EXPECT_FALSE(map3d_effect_hidden(&game_, e)) << type;
    for (const bool as_point : {false, true}) {
      const Map3dEffectDrawScope scope(&game_, e, as_point);
      EXPECT_EQ(now(), before) << type;
    }
  }
  // Drawn over the world but not in the view's pass: the same.
  render::view_projection_state().view_active = true;
  {
    const Map3dEffectDrawScope scope(&game_, sample(5), false);
    EXPECT_FALSE(render::view_projection_state().options.anchor_locked);
  }
  EXPECT_EQ(render::view_projection_state().suspension_count, 0);
}

TEST_F(EffectAnchor3d, APointAnchorLocksDrawsToItsViewPositionForTheScope) {
  view(true);
  const render::SpriteDrawState before = now();
  {
    const Map3dEffectDrawScope scope(&game_, sample(5), false);
    const render::ViewOptions& o = render::view_projection_state().options;
    EXPECT_TRUE(o.anchor_locked);
    EXPECT_FALSE(o.height_ramp);
    // The options hold view coordinates, the world point minus the camera: (1000, 2007) becomes
    // (400, 507).
    EXPECT_FLOAT_EQ(o.anchor_x, 1000.0f - 600.0f);
    EXPECT_FLOAT_EQ(o.anchor_y, 2007.0f - 1500.0f);
    // The fixture's offset of 1.5 is cleared while the scope is open, as it would shift the locked
    // point; the snapshot check below proves that it comes back.
    EXPECT_FLOAT_EQ(o.point_offset_x, 0.0f);
    EXPECT_TRUE(o.depth_refinement) << "the pass's other options stay";
  }
  EXPECT_EQ(now(), before);
}

TEST_F(EffectAnchor3d, ASegmentRampsUnlessDrawnAsOnePoint) {
  view(true);
  const render::SpriteDrawState before = now();
  CEffect e = sample(100);  // (320, 600) 40 high to (960, 1280) on the ground
  e.x = 640;
  e.y = 940;  // halfway along
  {
    const Map3dEffectDrawScope scope(&game_, e, false);
    const render::ViewOptions& o = render::view_projection_state().options;
    EXPECT_TRUE(o.height_ramp);
    EXPECT_FALSE(o.anchor_locked);
    // Ramp ends are relative to the camera too and may be negative: (320, 600) becomes (-280,
    // -900).
    EXPECT_FLOAT_EQ(o.ramp_start_x, 320.0f - 600.0f);
    EXPECT_FLOAT_EQ(o.ramp_start_y, 600.0f - 1500.0f);
    EXPECT_FLOAT_EQ(o.ramp_start_height, 40.0f);
    EXPECT_FLOAT_EQ(o.ramp_end_x, 960.0f - 600.0f);
    EXPECT_FLOAT_EQ(o.ramp_end_y, 1280.0f - 1500.0f);
    EXPECT_FLOAT_EQ(o.ramp_end_height, 0.0f);
  }
  EXPECT_EQ(now(), before);
  {
    // The placement is worked out first and the scope opened from it; the result must match a
    // scope built directly from the effect.
    const Map3dEffectPlacement placed(&game_, e);
    const Map3dEffectDrawScope scope(placed, false);
    EXPECT_TRUE(render::view_projection_state().options.height_ramp) << "a pass's placement ramps alike";
    EXPECT_FLOAT_EQ(render::view_projection_state().options.ramp_start_height, 40.0f);
  }
  EXPECT_EQ(now(), before);
  {
    const Map3dEffectDrawScope scope(&game_, e, true);
    const render::ViewOptions& o = render::view_projection_state().options;
    EXPECT_TRUE(o.anchor_locked);
    EXPECT_FALSE(o.height_ramp);
    EXPECT_FLOAT_EQ(o.anchor_x, 640.0f - 600.0f);
    // Drawn as one point, the effect locks to the ground below it: halfway along the ramp the
    // height is 20, so y is 940 + 20 - 1500 = -540.
    EXPECT_FLOAT_EQ(o.anchor_y, 20.0f + 940.0f - 1500.0f);
  }
  EXPECT_EQ(now(), before);
}

TEST_F(EffectAnchor3d, HiddenScopesNestAndGiveTheirStepBack) {
  view(true);
  const render::SpriteDrawState before = now();
  // A reference to the live counter, so each check below reads its current value.
  std::int32_t& count = render::view_projection_state().suspension_count;
  {
    const Map3dEffectDrawScope outer(&game_, sample(82), false);
    EXPECT_EQ(count, 1);
    {
      // The projection is already suspended here, so this scope takes no step and must give none
      // back when it closes.
      const Map3dEffectDrawScope inner(&game_, sample(82), false);
      EXPECT_EQ(count, 1) << "one step per scope that took one";
      const Map3dEffectDrawScope placed(&game_, sample(5), false);
      EXPECT_FALSE(render::view_projection_state().options.anchor_locked) << "hidden: not placed";
    }
    EXPECT_EQ(count, 1);
  }
  EXPECT_EQ(count, 0);
  EXPECT_EQ(now(), before);
  {
    const Map3dEffectDrawScope outer(&game_, sample(5), false);
    {
      // A hidden effect inside a placed one suspends the projection but leaves the outer anchor
      // alone, which is still locked after the inner scope closes.
      const Map3dEffectDrawScope inner(&game_, sample(200), false);
      EXPECT_EQ(count, 1);
    }
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(render::view_projection_state().options.anchor_locked);
  }
  EXPECT_EQ(now(), before);
  // The same scope opened twice gives back its earlier step first.
  Map3dEffectScope scope;
  map3d_effect_transform(scope, &game_, sample(82), false);
  count = 0;
  // The first opening took the counter to 1 and the line above forced it to 0. Opening again first
  // returns the held step (-1) and then takes a new one (0). Without that return the counter would
  // stand at 1.
  map3d_effect_transform(scope, &game_, sample(82), false);
  EXPECT_EQ(count, 0);
  map3d_effect_restore(scope);
  EXPECT_EQ(count, -1) << "the step it holds is given back";
  // The counter is shared state, so the forced imbalance is undone before the test ends.
  count = 0;
}

TEST_F(EffectAnchor3d, TheViewsAreaLeavesOutEffectsBeyondIt) {
  qm::test::PlayerOnTile player(game_, 100);
  const qm::test::ViewDrawn drawn;
  player.frame(100, 0.0f);
  render::view_projection_state().drawing_in_view = true;
  // Puts position, source tile and target tile in the same place with no height, so whichever of
  // them a type anchors on, the effect is clearly near or far.
  const auto at = [](int type, int x, int y) {
    CEffect e = sample(type);
    e.x = x;
    e.y = y;
    e.height3d = 0;
    e.dst_x = x / 32;
    e.dst_y = y / 32;
    e.src_x = x / 32;
    e.src_y = y / 32;
    return e;
  };
  const int near = 3200;
  // 40 tiles to the side of the player, who stands on tile 100 (100 × 32 = 3200).
  const int far = 3200 + 40 * 32;
  const struct {
    int type, x, y;
    bool hidden;
  } cases[] = {
      {5, near, near, false},   {5, far, near, true},     {101, far, near, true},  {101, near, near, false},
      {3, far, near, true},     {3, near, near, false},   {82, far, near, false},  {100, far, near, true},
      {100, near, near, false},
  };
  for (const auto& c : cases) {
    const CEffect e = at(c.type, c.x, c.y);
    // Type 3 has no anchor and is still left out when far away. Type 82 has the hidden kind, yet
    // it is not reported as hidden here even when far: this check is about the view's area, not
    // about the kind.
    EXPECT_EQ(map3d_effect_hidden(&game_, e), c.hidden) << c.type << " at " << c.x;
    EXPECT_EQ(Map3dEffectPlacement(&game_, e).hidden(), c.hidden) << "a drawing pass's " << c.type;
  }
  {
    const render::ProjectionSuspension flat;
    EXPECT_FALSE(map3d_effect_hidden(&game_, at(5, far, near))) << "drawn flat: nothing hidden";
  }
  render::view_projection_state().drawing_in_view = false;
  EXPECT_FALSE(map3d_effect_hidden(&game_, at(5, far, near)));
}

TEST_F(EffectAnchor3d, FollowUpsTakeTheirParentsAnchorThroughTheEffectManager) {
  map3d::switch_state().on = true;
  EffectManager& effects = *game_.effects;
  // Clears the manager first so that the new effect must be in slot 0. Returns null unless exactly
  // one effect is live, and the pointer is good only until the next call clears the slots.
  const auto child = [&](int src_x, int src_y) -> const CEffect* {
    effects.clear();
    effects.add_effect(5, src_x, src_y, src_x, src_y, 0, 0, 0);
    return effects.live_count() == 1 ? effects.slot(0) : nullptr;
  };

  CEffect parent = sample(5);  // its point: (1000, 2007)
  const struct {
    int src_y;
    std::int32_t height;
  } cases[] = {{2007 + 900, 0}, {2007 - 900, 800}, {2007 - 100, 100}, {2007, 0}};
  for (const auto& c : cases) {
    // The parent counts as current only while this object lives, so the child has to be added
    // inside the same block.
    const Map3dCurrentAnchor current(parent);
    const CEffect* e = child(50, c.src_y);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->anchored3d, 1);
    EXPECT_EQ(e->anchor_x, 1000);
    EXPECT_EQ(e->anchor_y, 2007);
    // The height is the parent's y minus the child's, held to 0..800: 2007 - 1907 = 100, 2007 -
    // 1107 = 900 becomes 800, and a child below the parent's point gets 0.
    EXPECT_EQ(e->height3d, c.height) << c.src_y;
  }

  CEffect missile = sample(100);  // (320, 600) 40 high to (960, 1280)
  {
    const Map3dCurrentAnchor current(missile);
    const CEffect* e = child(640, 940);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->anchored3d, 0);
    // A segment parent hands down no point, only its height at the child's position: (640, 940) is
    // halfway, so 40 falls to 20.
    EXPECT_EQ(e->height3d, 20);
  }
  {
    // A hidden parent has neither point nor height to give.
    const Map3dCurrentAnchor current(sample(82));
    const CEffect* e = child(640, 940);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->anchored3d, 0);
    EXPECT_EQ(e->height3d, 0);
  }
  // Outside a parent's update, or with the 3D map off, nothing is inherited.
  const CEffect* e = child(50, 1000);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->anchored3d, 0);
  EXPECT_EQ(e->height3d, 0);
  map3d::switch_state().on = false;
  {
    const Map3dCurrentAnchor current(parent);
    e = child(50, 1000);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->anchored3d, 0);
  }
}

TEST_F(EffectAnchor3d, AFarPointGivesAHeldInheritedPoint) {
  map3d::switch_state().on = true;
  CEffect parent = sample(17);
  parent.x = std::numeric_limits<std::int32_t>::max();
  parent.y = std::numeric_limits<std::int32_t>::min();
  // Type 17 adds height to y, so this sum lies far below the int32 range. The largest int32 also
  // rounds up to 2147483648 as a float, one past the range, so both coordinates must be held
  // before they are stored as integers.
  parent.height3d = std::numeric_limits<std::int32_t>::min();
  const Map3dCurrentAnchor current(parent);
  CEffect child;
  inherit_effect_anchor(child, 0, 0);
  EXPECT_EQ(child.anchored3d, 1);
  EXPECT_EQ(child.anchor_x, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(child.anchor_y, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(child.height3d, 0);
}

TEST_F(EffectAnchor3d, TheManagersPassesLeaveTheViewStateAsTheyFoundIt) {
  view(true);
  map3d::switch_state().on = true;
  EffectManager& effects = *game_.effects;
  int type_index = 0;
  // Mixes point, segment, hidden and unanchored types, so each kind of scope gets opened during
  // the passes.
  const int types[] = {1, 2, 5, 9, 16, 82, 100, 101, 151, 166, 195, 222, 254, 3, 200, 60};
  for (const int type : types) {
    effects.add_effect(type, 10 + type_index, 20, 30, 40 + type_index, 0, kOwner, 0);
    ++type_index;
  }
  // Without a live effect the loop below would pass without testing anything.
  ASSERT_GT(effects.live_count(), 0);
  const render::SpriteDrawState before = now();
  for (int frame = 0; frame < 20; ++frame) {
    game_.now_ms += 50;
    effects.update();
    effects.draw_ground_pass();
    effects.draw_lights();
    effects.draw();
    // Checked after every frame, as the effects advance by 50 ms each time and may end or make
    // follow-ups on the way.
    ASSERT_EQ(now(), before) << "frame " << frame;
  }
  // No parent anchor outlives the update.
  CEffect child;
  // The map switch is still on here, so an empty result can only mean that no parent is current.
  inherit_effect_anchor(child, 0, 0);
  EXPECT_EQ(child.anchored3d, 0);
  EXPECT_EQ(child.height3d, 0);
}

}  // namespace
