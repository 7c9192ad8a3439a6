// Melee hit marks: made by the map update when a blow lands, kept at the
// target's tile until the world pass draws the target, timed on the
// scripted clock, capped at 48, and the flash and swing glow they give.
#include "client/effects/world_fx/melee_hit_fx.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Vertex.hpp>

#include <cmath>
#include <cstdint>

#include "client/effects/engine/effect_manager.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/world/map/map_move_fixture.h"

namespace qm::test {
namespace {

constexpr int kCentre = 40;
// The camera's corner in world pixels, 32 to a tile, placed 12 tiles left of and 9 above the
// centre cell. The view origin set in the constructor is the same corner in tiles.
constexpr std::int16_t kCamX = 32 * kPivotX + (kCentre - 12) * 32;
constexpr std::int16_t kCamY = 32 * kPivotY + (kCentre - 9) * 32;
constexpr std::uint16_t kAttacker = 7;
constexpr std::uint16_t kTarget = 10002;
constexpr int kTargetType = 10;

// Runs blows through the real map update on a scripted clock. The marks and
// CMapData::last_change_ms are shared by the whole program, so the constructor resets them and the
// destructor clears the marks again for the next test.
class MeleeHitFx : public MapMoveTest {
 protected:
  MeleeHitFx() {
    game.effects->clear();
    map->tick_ms = static_cast<std::uint32_t>(now);
    CMapData::last_change_ms = 0;
    game.m_view_origin_x = static_cast<std::int16_t>(kPivotX + kCentre - 12);
    game.m_view_origin_y = static_cast<std::int16_t>(kPivotY + kCentre - 9);
    melee_hit_fx::clear();
  }
  ~MeleeHitFx() override { melee_hit_fx::clear(); }

  // A ready-to-fight player swinging at the monster two tiles right and one
  // up, one frame before the blow lands.
  MapCell& swing(int effect_kind) {
    MapCell& target = *map->cell_at_offset(kCentre + 2, kCentre - 1);
    target.object_id = kTarget;
    target.object_type = kTargetType;
    target.name = "mob";
    MapCell& c = *map->cell_at_offset(kCentre, kCentre);
    c.object_id = kAttacker;
    c.object_type = 4;
    c.name = "bram";
    c.drawing[4] = 1;
    // The blow's offset to its target in tiles, then the effect kind that decides whether it
    // leaves a mark.
    c.action_args = {2, -1, static_cast<std::int16_t>(effect_kind), 0};
    // Action 3 on frame 4 of a swing that ends at frame 7. The blow lands on frame 5, so a single
    // step is enough.
    c.animation.set(3, 3, 7, 100, 0, 4);
    c.animation.last_step_ms = static_cast<std::uint32_t>(now);
    return c;
  }

  // Runs the update until the blow's frame.
  void land(const MapCell& attacker) {
    // One millisecond beyond the frame time, so the animation is sure to step.
    at(now + attacker.animation.frame_ms + 1);
    map->update_objects("hero", kCamX, kCamY);
  }

  void draw_frame() { melee_hit_fx::draw_all(&game); }

  static melee_hit_fx::mark_t mark_at(std::uint32_t start, int target = kTarget, int attacker = kAttacker) {
    melee_hit_fx::mark_t m;
    m.start_ms = start;
    m.target_id = target;
    m.attacker_id = attacker;
    return m;
  }

  std::uint32_t clock() const { return static_cast<std::uint32_t>(now); }
};

TEST_F(MeleeHitFx, BlowsWithMeleeEffectKindsMarkTheirTargetThroughTheMapUpdate) {
  // Kinds 20 and 27 are the ends of the melee range; 19 and 28 lie just outside it.
  const struct {
    int kind;
    bool marked;
  } cases[] = {{20, true}, {23, true}, {27, true}, {19, false}, {28, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    melee_hit_fx::clear();
    const MapCell& attacker = swing(c.kind);
    land(attacker);
    ASSERT_EQ(melee_hit_fx::marks().size(), c.marked ? 1u : 0u);
    if (!c.marked) continue;
    const melee_hit_fx::mark_t& m = melee_hit_fx::marks()[0];
    EXPECT_EQ(m.attacker_id, kAttacker);
    EXPECT_EQ(m.target_id, kTarget);
    // The target stands two tiles right and one up, so its world position is its tile times 32.
    const float tx = 32.0f * (kPivotX + kCentre + 2);
    const float ty = 32.0f * (kPivotY + kCentre - 1);
    EXPECT_FLOAT_EQ(m.feet_x, tx);
    EXPECT_FLOAT_EQ(m.feet_y, ty);
    EXPECT_FLOAT_EQ(m.centre_x, tx);
    // The centre is lifted from the feet by the label height of the target's type.
    EXPECT_FLOAT_EQ(m.centre_y, ty - static_cast<float>(npc_label_height(kTargetType)));
    EXPECT_EQ(m.heavy, 0);
    EXPECT_EQ(m.start_ms, clock() + melee_hit_fx::start_delay_ms(false, attacker.animation.frame_ms));
    // North-east: mirrored to the right, pointing up.
    EXPECT_EQ(m.side, 1.0f);
    // An offset of (2, -1) counts as the north-east diagonal, so the angle is exactly 45 degrees
    // and not the slope of the offset. The sine is negative because y grows downward.
    EXPECT_NEAR(m.dir_cos, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(m.dir_sin, -std::sqrt(0.5f), 1e-6);
    EXPECT_EQ(melee_hit_fx::unresolved_count(), 1);
  }
}

// The mark depends on passing frame 5, not on stopping there. From frame 3, three steps reach 6
// and mark; two steps from frame 2 only reach 4. A swing already at 5 or later has had its blow
// and must not mark again.
TEST_F(MeleeHitFx, AFrameThatStepsOverTheBlowStillLandsItOnce) {
  // A slow frame (entering the world, a busy machine) moves the swing on by
  // up to three frames at once.
  const struct {
    int from_frame;
    int frames_late;
    bool marked;
  } cases[] = {{4, 1, true}, {4, 2, true}, {4, 3, true}, {3, 3, true},
               {3, 1, false}, {2, 2, false}, {5, 2, false}, {6, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from frame " << c.from_frame << ", " << c.frames_late << " late");
    melee_hit_fx::clear();
    MapCell& attacker = swing(20);
    attacker.animation.set(3, 3, 7, 100, 0, static_cast<std::uint8_t>(c.from_frame));
    // The last step is now, so the first update has no time to advance the frame.
    attacker.animation.last_step_ms = clock();
    // The first update sets the swing's own frame time.
    map->update_objects("hero", kCamX, kCamY);
    const int frame_ms = attacker.animation.frame_ms;
    ASSERT_EQ(attacker.animation.frame, c.from_frame);
    at(now + c.frames_late * frame_ms + 1);
    map->update_objects("hero", kCamX, kCamY);
    EXPECT_EQ(attacker.animation.frame, std::min(c.from_frame + c.frames_late, 7));
    EXPECT_EQ(melee_hit_fx::marks().size(), c.marked ? 1u : 0u);
  }
}

TEST_F(MeleeHitFx, BlowAtAnEmptyTileMarksTheTileWithTheDefaultHeight) {
  MapCell& attacker = swing(20);
  // swing() fills the target's cell, so it is emptied afterwards. The blow still leaves a mark,
  // with target id 0 and a centre 35 pixels above the feet.
  map->cell_at_offset(kCentre + 2, kCentre - 1)->reset();
  land(attacker);
  ASSERT_EQ(melee_hit_fx::marks().size(), 1u);
  const melee_hit_fx::mark_t& m = melee_hit_fx::marks()[0];
  EXPECT_EQ(m.target_id, 0);
  EXPECT_FLOAT_EQ(m.feet_y - m.centre_y, 35.0f);
}

TEST_F(MeleeHitFx, DirectionFromAttackerToTarget) {
  // Up to a ratio of 3 between the two sides the direction is diagonal, beyond it straight: (3, 1)
  // gives 4, while (7, 2), a ratio of 3.5, gives 3. The same tile gives 1.
  const struct {
    int dx, dy, direction;
  } cases[] = {
      {0, -1, 1}, {0, 0, 1}, {0, 2, 5},  {3, 0, 3},  {-3, 0, 7},  {7, 2, 3},   {-7, 2, 7},
      {1, 4, 5},  {1, -4, 1}, {2, 2, 4}, {-2, -2, 8}, {2, -2, 2}, {-2, 2, 6},  {3, 1, 4},
      {1, 3, 4},  {-1, 3, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(melee_hit_fx::direction_between(10, 10, 10 + c.dx, 10 + c.dy), c.direction)
        << c.dx << "," << c.dy;
  }
}

TEST_F(MeleeHitFx, StartLeadsByTheSwingUnlessHeavy) {
  // The delay is about 1.41 times the frame time, in whole milliseconds: 78 gives 110 and 100
  // gives 141. A frame time of 0 is taken as 1. A heavy blow doesn't wait.
  EXPECT_EQ(melee_hit_fx::start_delay_ms(false, 78), 110u);
  EXPECT_EQ(melee_hit_fx::start_delay_ms(false, 100), 141u);
  EXPECT_EQ(melee_hit_fx::start_delay_ms(false, 0), 1u) << "a frame of at least 1 ms";
  EXPECT_EQ(melee_hit_fx::start_delay_ms(true, 100), 0u);
}

TEST_F(MeleeHitFx, MoreThanFiveSecondsAheadIsDroppedAndSpentMarksGo) {
  const struct {
    std::int64_t start_offset;
    bool kept;
  } cases[] = {{5001, false}, {5000, true}, {1, true}, {0, true}, {-420, true}, {-421, false}};
  // Both limits belong to the kept side: 5000 ms ahead stays, and so does a mark exactly 420 ms
  // old. The count of unresolved marks has to fall with each one dropped.
  for (const auto& c : cases) {
    melee_hit_fx::clear();
    melee_hit_fx::append_mark(mark_at(static_cast<std::uint32_t>(now + c.start_offset)));
    draw_frame();
    EXPECT_EQ(melee_hit_fx::any(), c.kept) << c.start_offset;
    EXPECT_EQ(melee_hit_fx::unresolved_count(), c.kept ? 1 : 0) << c.start_offset;
  }
}

TEST_F(MeleeHitFx, UndrawnTargetKeepsItsMarkAtItsTile) {
  const MapCell& attacker = swing(20);
  land(attacker);
  // A copy, since the stored mark is changed further down.
  const melee_hit_fx::mark_t before = melee_hit_fx::marks()[0];
  game.camera.x = 100;
  game.camera.y = 50;
  // Other objects drawn, and the target drawn without a usable box.
  melee_hit_fx::resolve_target(&game, kTarget + 1, {10, 10, 40, 70}, 20, 60);
  // These boxes are unusable: the first has a negative top, the next no width and the last no
  // height. A mark resolved from one of them would leave its tile for a false position.
  melee_hit_fx::resolve_target(&game, kTarget, {10, -1, 40, 70}, 20, 60);
  melee_hit_fx::resolve_target(&game, kTarget, {40, 10, 40, 70}, 20, 60);
  melee_hit_fx::resolve_target(&game, kTarget, {10, 70, 40, 70}, 20, 60);
  at(now + 200);
  draw_frame();
  ASSERT_EQ(melee_hit_fx::marks().size(), 1u);
  const melee_hit_fx::mark_t& m = melee_hit_fx::marks()[0];
  EXPECT_EQ(m.resolved, 0);
  EXPECT_FLOAT_EQ(m.feet_x, before.feet_x);
  EXPECT_FLOAT_EQ(m.centre_y, before.centre_y);

  // Screen positions become world positions by adding the camera (100, 50). The feet are 20 + 100
  // = 120 and 60 + 50 = 110. The centre is the middle of the box, 25 + 100 = 125, and 45 percent
  // down its height of 60: 10 + 27 + 50 = 87.
  melee_hit_fx::resolve_target(&game, kTarget, {10, 10, 40, 70}, 20, 60);
  EXPECT_EQ(m.resolved, 1);
  EXPECT_EQ(melee_hit_fx::unresolved_count(), 0);
  EXPECT_FLOAT_EQ(m.feet_x, 120.0f);
  EXPECT_FLOAT_EQ(m.feet_y, 110.0f);
  EXPECT_FLOAT_EQ(m.centre_x, 125.0f);
  EXPECT_FLOAT_EQ(m.centre_y, 10.0f + 0.45f * 60.0f + 50.0f);
}

TEST_F(MeleeHitFx, SlashLastsThreeHundredMsAndTheImpactOneHundredSixty) {
  const melee_hit_fx::Frame frame{100.0f, 100.0f, 1.0f, 1.0f, 0.0f};
  const struct {
    float t;
    bool slash;
    bool impact;
  } cases[] = {{-1.0f, false, false}, {0.0f, true, true},    {160.0f, true, true},
               {161.0f, true, false}, {300.0f, true, false}, {301.0f, false, false}};
  // Both ends of each span still draw: the impact ring at 0 and 160 ms, the slash at 0 and 300.
  // Outside them no vertices are added at all.
  for (const auto& c : cases) {
    melee_hit_fx::MarkTriangles slash;
    melee_hit_fx::append_slash(slash, frame, c.t, false);
    EXPECT_EQ(slash.size() > 0, c.slash) << c.t;
    melee_hit_fx::MarkTriangles impact;
    melee_hit_fx::append_impact_ring(impact, 100.0f, 100.0f, c.t);
    EXPECT_EQ(impact.size(), c.impact ? 16u * 3u * 6u : 0u) << c.t;
  }
  // Four ribbons of 30 quads and three streaks of 16 segments.
  melee_hit_fx::MarkTriangles slash;
  melee_hit_fx::append_slash(slash, frame, 120.0f, true);
  // Six vertices make one quad: 720 for the ribbons and 288 for the streaks, 1008 together.
  EXPECT_EQ(slash.size(), 4u * 30u * 6u + 3u * 16u * 6u);
}

TEST_F(MeleeHitFx, SparksLiveBetween252And420Ms) {
  const melee_hit_fx::Frame frame{0.0f, 0.0f, -1.0f, 0.0f, 1.0f};
  // The seed may vary the sparks but not their number at 252 ms, which is three quads, nor the
  // moment by which they are gone.
  for (std::uint32_t seed : {0u, 1u, 77u, 123456789u}) {
    melee_hit_fx::MarkTriangles late;
    melee_hit_fx::append_sparks(late, frame, 421.0f, seed);
    EXPECT_EQ(late.size(), 0u) << seed;
    melee_hit_fx::MarkTriangles early;
    melee_hit_fx::append_sparks(early, frame, 252.0f, seed);
    EXPECT_EQ(early.size(), 3u * 6u) << seed;
  }
  // The largest 32-bit value is included because converting it to float can round up, and the
  // result must stay below 1.
  for (std::uint32_t n : {0u, 1u, 0xFFFFFFFFu}) {
    const float h = melee_hit_fx::spark_hash(n);
    EXPECT_GE(h, 0.0f);
    EXPECT_LT(h, 1.0f);
  }
}

TEST_F(MeleeHitFx, TheFortyNinthHitDropsTheOldest) {
  // Each mark carries its number as attacker id, so the front being 2 shows that the oldest went.
  // The unresolved count must leave it out too, or it would read 49.
  for (int i = 1; i <= 49; ++i) melee_hit_fx::append_mark(mark_at(clock(), kTarget, i));
  ASSERT_EQ(melee_hit_fx::marks().size(), melee_hit_fx::kMaxMarks);
  EXPECT_EQ(melee_hit_fx::marks().front().attacker_id, 2);
  EXPECT_EQ(melee_hit_fx::marks().back().attacker_id, 49);
  EXPECT_EQ(melee_hit_fx::unresolved_count(), 48);
}

TEST_F(MeleeHitFx, TargetFlashesLightRedForNinetyMs) {
  melee_hit_fx::append_mark(mark_at(clock() + 100));
  melee_hit_fx::append_mark(mark_at(clock() + 150));
  // Each flash falls as (remaining / 90) to the power 2.5. At 160 both marks are running, with 30
  // and 80 ms left, and the result is the stronger one alone, not their sum. At 239 the second has
  // 1 ms left.
  const struct {
    int id;
    std::uint32_t at;
    float expected;
  } cases[] = {
      {kTarget, 99, 0.0f},
      {kTarget, 100, 1.0f},
      {kTarget, 160, std::pow(80.0f / 90.0f, 2.5f)},
      {kTarget, 239, std::pow(1.0f / 90.0f, 2.5f)},
      {kTarget, 240, 0.0f},
      {kTarget + 1, 150, 0.0f},
      {0, 150, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(melee_hit_fx::hit_flash(c.id, clock() + c.at), c.expected, 1e-6) << c.id << " at " << c.at;
  }
  const qm::shared::sprite::SpriteDrawParams p = melee_hit_fx::hit_flash_params(0.5f);
  EXPECT_FLOAT_EQ(p.alpha, 0.5f);
  EXPECT_TRUE(p.tint);
  EXPECT_EQ(p.tint_r, 210);
  EXPECT_EQ(p.tint_g, 127);
  EXPECT_EQ(p.tint_b, 127);
  EXPECT_EQ(p.blend_mode, 1u);
  // Strength beyond 1 is held at full alpha.
  EXPECT_FLOAT_EQ(melee_hit_fx::hit_flash_params(2.0f).alpha, 1.0f);
}

TEST_F(MeleeHitFx, SwingGlowsTowardTheBlowAndFadesAfterIt) {
  MapCell& attacker = swing(20);
  attacker.animation.frame_ms = 78;
  game.map_data.reset();
  // The glow is looked up through the game, so the map moves there. From here on the cells are
  // reached through game.map_data, as map has given its own away.
  auto owned = std::move(map);
  game.map_data = std::move(owned);
  game.current_cell_x = kCentre;
  game.current_cell_y = kCentre;
  CEntityRenderState look;
  look.object_id = kAttacker;
  look.motion = 3;
  look.combat_mode = 1;
  // The blow lands 110 + 5 * 78 = 500 ms into the swing.
  const struct {
    int frame;
    std::uint32_t into_frame;
    int kind;
    float expected;
  } cases[] = {
      {0, 0, 6, 0.0f},
      {3, 16, 6, 1.0f - std::pow(1.0f - 250.0f / 500.0f, 3.0f)},
      {6, 32, 6, 1.0f},
      {7, 54, 6, 1.0f - 100.0f / 200.0f},
      {8, 78, 6, 0.0f},
      {5, 0, 12, 1.0f},
      {3, 16, 7, 0.0f},
  };
  for (const auto& c : cases) {
    MapCell& cell = *game.map_data->cell_at_offset(kCentre, kCentre);
    cell.animation.frame = static_cast<std::uint8_t>(c.frame);
    // Restarting the frame at the current clock makes into_frame the exact time spent in it.
    cell.animation.last_step_ms = clock();
    EXPECT_NEAR(melee_hit_fx::swing_glow(&game, look, c.kind, clock() + c.into_frame), c.expected, 1e-5)
        << c.frame << " " << c.kind;
  }
  // The cell still stands on frame 3 from the last case, where kind 6 would glow at 0.875, so the
  // zero comes from combat_mode alone.
  CEntityRenderState calm = look;
  calm.combat_mode = 0;
  EXPECT_EQ(melee_hit_fx::swing_glow(&game, calm, 6, clock() + 16), 0.0f);
  // An effect kind outside the melee range turns the glow off even in combat.
  game.map_data->cell_at_offset(kCentre, kCentre)->action_args[2] = 2;
  EXPECT_EQ(melee_hit_fx::swing_glow(&game, look, 6, clock() + 16), 0.0f) << "no melee effect";

  // Even at full glow both tints stay faint, with alphas of about 4 and 12 percent.
  EXPECT_FLOAT_EQ(melee_hit_fx::swing_red_tint(1.0f).alpha, 0.0385f);
  EXPECT_EQ(melee_hit_fx::swing_red_tint(1.0f).tint_r, 255);
  EXPECT_FLOAT_EQ(melee_hit_fx::swing_tint(1.0f).alpha, 0.1225f);
  EXPECT_EQ(melee_hit_fx::swing_tint(1.0f).tint_g, 58);
}

}  // namespace
}  // namespace qm::test
