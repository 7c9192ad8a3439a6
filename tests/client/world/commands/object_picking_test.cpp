// Picking the object under the cursor: hit boxes, the size classes and their
// cache, the band rules and scenario tables of candidates in drawing order.
#include "client/world/commands/object_picking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/world/commands/mouse_cursor.h"
#include "tests/support/fresh_statics.h"

namespace {

using mouse_cursor::HitSize;
using mouse_cursor::PickCandidate;
using mouse_cursor::PickRect;

// The last screen row on which picking works: a mouse y of 551 still picks and 552 does not.
constexpr int kLimit = 551;
constexpr int kLocalId = 7;

// Drives the picker through its two hooks, the hitbox setting and the view projection, so a test
// switches either one by assigning a member.
class ObjectPickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read on each query, so setting legacy_ inside a test takes effect at the next pick.
    mouse_cursor::set_legacy_hitbox_query([this] { return legacy_; });
    // Fills in the matrix and returns whether a projection is active. A false result means the
    // mouse is used as it is, whatever the matrix holds.
    mouse_cursor::set_projection_source([this](mouse_cursor::PickAffine& m) {
      m = affine_;
      return projected_;
    });
  }
  void TearDown() override {
    // Both hooks captured this and would point at a destroyed fixture in the next test, so they
    // are emptied here.
    mouse_cursor::set_legacy_hitbox_query({});
    mouse_cursor::set_projection_source({});
  }

  // Declared first, so the picker's statics, the box cache among them, are fresh before the other
  // members exist.
  qm::test::FreshStatics fresh_;
  bool legacy_ = false;
  bool projected_ = false;
  mouse_cursor::PickAffine affine_;
};

// One drawn object of a scenario: what the world pass would offer.
struct Obj {
  int id;
  int kind;
  int type;
  int x, y;  // foot point, also the depth
  PickRect sprite;
  // Standing creatures get a box measured from their sprite and cached, which would let one row
  // influence a later one.
  int action = 1;  // walking: creatures keep their class box
  int status = 0;
  int relation = 0;
  const char* name = "";
};

// Narrows the plain ints of a row to the picker's field types. Tiles are whole 32 px steps, so x =
// 400 gives tile 12.
PickCandidate candidate(const Obj& o) {
  PickCandidate c;
  c.id = static_cast<std::uint16_t>(o.id);
  c.kind = o.kind;
  c.type = static_cast<std::uint16_t>(o.type);
  c.screen_x = static_cast<std::int16_t>(o.x);
  c.screen_y = static_cast<std::int16_t>(o.y);
  c.tile_x = static_cast<std::uint16_t>(o.x / 32);
  c.tile_y = static_cast<std::uint16_t>(o.y / 32);
  c.action = static_cast<std::uint8_t>(o.action);
  c.status = static_cast<std::uint16_t>(o.status);
  c.appearance[mouse_cursor::kAppearanceRelation] = static_cast<std::uint8_t>(o.relation);
  c.name = o.name;
  return c;
}

// Runs one frame in the order the picker needs: the mouse first, then the local player id, then
// the objects as drawn. The result is the id of the target, or 0 for none, so a scenario must not
// use 0 as an id.
int pick_frame(int mx, int my, const std::vector<Obj>& drawn) {
  mouse_cursor::begin_frame(mx, my);
  mouse_cursor::set_local_player_id(kLocalId);
  // The foot's y is passed as the depth too, so in these scenarios a lower foot means nearer to
  // the viewer.
  for (const Obj& o : drawn) mouse_cursor::pick_object(o.sprite, candidate(o), o.y, kLimit);
  return mouse_cursor::has_hover_target() ? mouse_cursor::hover_target().id : 0;
}

// Wide enough to cover the boxes of all medium and large creatures used at this spot. A drawn
// sprite is needed for a pick, but the class box then decides, not this rectangle.
constexpr PickRect kAnySprite{300, 150, 500, 340};
constexpr int P = mouse_cursor::kPickPlayer;
constexpr int C = mouse_cursor::kPickCreature;

// Type 11 (medium, not a priority type): body at foot (400, 300) is
// (378, 236, 422, 306). Type 12 (large): (366, 212, 434, 308).
TEST_F(ObjectPickingTest, ScenarioTablesPickTheExpectedTarget) {
  // One frame per row. Most rows pair two overlapping objects and ask which one keeps the mouse.
  struct Row {
    const char* what;
    int mx, my;
    bool spell_aim;
    // The order is part of the scenario: the later object has to beat the one already held.
    // Swapping the two entries can change the result, as the same-spot row shows, where the first
    // stays.
    std::vector<Obj> drawn;
    // The id pick_frame should return, with 0 when nothing may be picked.
    int expected;
  };
  // The band rows test the large box (366, 212, 434, 308) over the medium one. The mouse at x =
  // 380 is 14 px in from its left edge, 420 is 14 px in from its right edge and y = 238 is 26 px
  // below its top, so it takes over. At (400, 285) it is in none of these bands and the first
  // object stays. Feet decide only from 13 px of difference: 313 against 300 wins, 312 does not.
  const std::vector<Row> rows = {
      {"same spot: the first drawn stays",
       400, 280, false,
       {{10001, C, 11, 400, 300, kAnySprite}, {10002, C, 11, 400, 300, kAnySprite}},
       10001},
      {"feet 13 px lower take over", 400, 270, false,
       {{10001, C, 11, 400, 300, kAnySprite}, {10002, C, 11, 400, 313, kAnySprite}},
       10002},
      {"feet 12 px lower are not enough", 400, 270, false,
       {{10001, C, 11, 400, 300, kAnySprite}, {10002, C, 11, 400, 312, kAnySprite}},
       10001},
      {"top band of a taller box", 400, 238, false,
       {{10001, C, 11, 400, 300, kAnySprite}, {10002, C, 12, 400, 300, kAnySprite}},
       10002},
      {"left band of a wider box", 380, 285, false,
       {{10001, C, 11, 400, 300, kAnySprite}, {10002, C, 12, 400, 300, kAnySprite}},
       10002},
      {"right band of a wider box", 420, 285, false,
       {{10001, C, 11, 400, 300, kAnySprite}, {10002, C, 12, 400, 300, kAnySprite}},
       10002},
      {"middle of both: nearer centre keeps the first", 400, 285, false,
       {{10001, C, 11, 400, 300, kAnySprite}, {10002, C, 12, 400, 300, kAnySprite}},
       10001},
      {"band owner drawn first keeps it", 400, 238, false,
       {{10002, C, 12, 400, 300, kAnySprite}, {10001, C, 11, 400, 300, kAnySprite}},
       10002},
      {"own lower part gives way to another player", 400, 295, false,
       {{kLocalId, P, 1, 400, 300, kAnySprite}, {8, P, 2, 405, 300, kAnySprite}},
       8},
      {"own upper part keeps a creature out", 400, 270, false,
       {{kLocalId, P, 1, 400, 300, kAnySprite}, {10001, C, 11, 400, 310, kAnySprite}},
       kLocalId},
      {"own upper part, creature 13 px lower still out", 400, 270, false,
       {{kLocalId, P, 1, 400, 300, kAnySprite}, {10001, C, 11, 400, 313, kAnySprite}},
       kLocalId},
      {"small creature next to the own feet takes over", 400, 250, false,
       {{kLocalId, P, 1, 400, 300, kAnySprite}, {10003, C, 10, 420, 300, kAnySprite}},
       10003},
      {"own lower part keeps a small creature beside it", 400, 300, false,
       {{kLocalId, P, 1, 400, 300, kAnySprite}, {10003, C, 10, 402, 302, kAnySprite}},
       kLocalId},
      {"own lower part takes a small creature drawn before it", 400, 295, false,
       {{10003, C, 10, 400, 302, kAnySprite}, {kLocalId, P, 1, 400, 300, kAnySprite}},
       kLocalId},
      {"own lower part leaves a large creature drawn before it", 400, 295, false,
       {{10002, C, 12, 400, 302, kAnySprite}, {kLocalId, P, 1, 400, 300, kAnySprite}},
       10002},
      {"own character drawn after another player: lower part refused", 400, 300, false,
       {{8, P, 2, 400, 300, kAnySprite}, {kLocalId, P, 1, 400, 300, kAnySprite}},
       8},
      {"spell aim keeps a creature from the own character", 400, 270, true,
       {{10001, C, 11, 400, 300, kAnySprite}, {kLocalId, P, 1, 400, 300, kAnySprite}},
       10001},
      {"player over a creature needs to beat it", 400, 250, false,
       {{10001, C, 11, 400, 300, kAnySprite}, {8, P, 2, 400, 300, kAnySprite}},
       8},
      {"type 91 box shifted 16 px left", 312, 200, false,
       {{10004, C, 91, 400, 300, kAnySprite}},
       10004},
      {"type 91 right edge moved in", 462, 200, false,
       {{10004, C, 91, 400, 300, PickRect{250, 100, 520, 340}}},
       0},
      {"type 36 keeps its class box: outside", 440, 250, false,
       {{10005, C, 36, 400, 300, PickRect{300, 100, 500, 320}, 0}},
       0},
      {"type 36 keeps its class box: inside", 430, 250, false,
       {{10005, C, 36, 400, 300, PickRect{300, 100, 500, 320}, 0}},
       10005},
      {"the limit: nothing over the bottom HUD", 400, 552, false,
       {{10006, C, 11, 400, 580, PickRect{350, 400, 450, 600}}},
       0},
      {"on the limit picks", 400, 551, false,
       {{10006, C, 11, 400, 580, PickRect{350, 400, 450, 600}}},
       10006},
      {"undrawn sprite is skipped", 400, 280, false,
       {{10001, C, 11, 400, 300, PickRect{}}},
       0},
      {"projected-view creature is skipped", 400, 280, false,
       {{10001, mouse_cursor::kPickProjected, 11, 400, 300, kAnySprite}},
       0},
      {"projected-view player picks by its sprite", 400, 280, false,
       {{9, mouse_cursor::kPickProjected, 3, 400, 300, PickRect{390, 270, 410, 290}}},
       9},
  };
  // The own character's body at (400, 300) is (385, 245, 415, 310), with its upper part ending at
  // 281. Rows with the mouse at 250 or 270 therefore test the upper part, and those at 295 or 300
  // the lower part, which gives way more readily to another player.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Set for each row, since the flag would otherwise carry over from the row before.
    mouse_cursor::set_spell_aim(row.spell_aim);
    // For type 91 the box is 75 px to each side, moved by -16: 309 to 459. So x = 312 hits and 462
    // misses, the reverse of what an unshifted box from 325 to 475 would give. Type 36 reaches
    // from 365 to 435 although it stands and its sprite is wider, so 430 hits and 440 misses.
    EXPECT_EQ(pick_frame(row.mx, row.my, row.drawn), row.expected);
  }
}

TEST_F(ObjectPickingTest, LegacyModeFrontMostFootWinsAndLaterDrawnOnTies) {
  // Read through the hook set in SetUp. From here on the sprites or fixed rectangles decide, and
  // the depth is compared directly without the 13 px margin.
  legacy_ = true;
  // The two sprites are offset by 5 px and both hold the mouse at (400, 280), so only depth and
  // drawing order separate them.
  const PickRect a{380, 240, 420, 305};
  const PickRect b{385, 245, 425, 310};
  struct Row {
    const char* what;
    int mx, my;
    std::vector<Obj> drawn;
    int expected;
  };
  // On equal feet the later drawn object wins, the opposite of the class-box mode. The player and
  // structure rows use a 1 px sprite at the corner to show that their rectangles come from the
  // foot point. Edges are outside: for the structure at x = 400, 434 hits and 435, which is 400 +
  // 35, misses.
  const std::vector<Row> rows = {
      {"deeper drawn first", 400, 280,
       {{10002, C, 11, 400, 310, b}, {10001, C, 11, 400, 300, a}}, 10002},
      {"deeper drawn last", 400, 280,
       {{10001, C, 11, 400, 300, a}, {10002, C, 11, 400, 310, b}}, 10002},
      {"equal feet: later drawn", 400, 280,
       {{10001, C, 11, 400, 300, a}, {10002, C, 11, 400, 300, b}}, 10002},
      // The class bands do not exist: a taller creature behind loses.
      {"no bands in legacy mode", 400, 238,
       {{10002, C, 12, 400, 300, PickRect{366, 200, 434, 308}},
        {10001, C, 11, 400, 305, PickRect{378, 230, 422, 306}}},
       10001},
      {"player rectangle edge", 386, 246, {{8, P, 2, 400, 300, PickRect{0, 0, 1, 1}}}, 0},
      {"player rectangle inside", 387, 247, {{8, P, 2, 400, 300, PickRect{0, 0, 1, 1}}}, 8},
      {"structure rectangle", 434, 232,
       {{10005, C, 36, 400, 300, PickRect{0, 0, 1, 1}}}, 10005},
      {"structure rectangle edge", 435, 232,
       {{10005, C, 36, 400, 300, PickRect{0, 0, 1, 1}}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(pick_frame(row.mx, row.my, row.drawn), row.expected);
  }
  // Legacy mode leaves the pick rectangle and the flags alone.
  pick_frame(400, 280, {{10001, C, 11, 400, 300, a}});
  // Still the empty rectangle although a target was found, while best_depth below has taken the
  // foot's 300.
  EXPECT_EQ(mouse_cursor::hover_pick().pick_rect, PickRect{});
  EXPECT_EQ(mouse_cursor::hover_pick().best_depth, 300);
}

TEST_F(ObjectPickingTest, HitShapeBodiesAndBands) {
  // Expected shape of one candidate. A body is what can be hit, head is the band of other objects,
  // and top is the upper part of the own character; a false flag goes with an empty rectangle.
  struct Row {
    const char* what;
    PickCandidate c;
    PickRect sprite;
    bool has_body, has_head, has_top;
    PickRect body, head, top;
  };
  PickCandidate other = candidate({8, P, 2, 400, 300, kAnySprite});
  // The drawing offset moves the whole shape. The player body at rest, (385, 245, 415, 310),
  // becomes (390, 242, 420, 307) with +5 and -3.
  other.draw_dx = 5;
  other.draw_dy = -3;
  PickCandidate own = candidate({kLocalId, P, 1, 400, 300, kAnySprite});
  PickCandidate creature = candidate({10001, C, 11, 400, 300, kAnySprite});
  // A copy that differs only in its kind, so losing the shape can have no other cause.
  PickCandidate map_thing = creature;
  map_thing.kind = mouse_cursor::kPickMapObject;
  const PickRect none{};
  const Row rows[] = {
      {"other player, moving", other, kAnySprite, true, true, false, {390, 242, 420, 307},
       {390, 242, 420, 278}, none},
      {"own character", own, kAnySprite, true, false, true, {385, 245, 415, 310}, none,
       {385, 245, 415, 281}},
      {"creature: head band is the body", creature, kAnySprite, true, true, false,
       {378, 236, 422, 306}, {378, 236, 422, 306}, none},
      {"not drawn", creature, PickRect{}, false, false, false, none, none, none},
      {"not a living object", map_thing, kAnySprite, false, false, false, none, none, none},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Called without a frame: the shape depends on the sprite, the candidate and the local id, not
    // on the mouse. The band is 36 px high for players, so 242 gives 278 and the own 245 gives
    // 281.
    const mouse_cursor::HitShape s = mouse_cursor::hit_shape(r.sprite, r.c, kLocalId);
    EXPECT_EQ(s.has_body, r.has_body);
    EXPECT_EQ(s.has_head, r.has_head);
    EXPECT_EQ(s.has_top, r.has_top);
    EXPECT_EQ(s.body, r.body);
    EXPECT_EQ(s.head, r.head);
    EXPECT_EQ(s.top, r.top);
  }
}

TEST_F(ObjectPickingTest, SizeClassesAndTypeSets) {
  // Expected class of one type number, with the two type sets checked beside it, because the
  // picker treats small creatures and structures by separate rules.
  struct Row {
    int type;
    // Reads as half width, height above the foot, depth below the foot and shift in x. At foot
    // (400, 300), {22, 64, 6, 0} gives (378, 236, 422, 306).
    HitSize size;
    bool small, structure;
  };
  // Neighbouring numbers are chosen on purpose: 113 and 115 take the default {28, 74, 6, 0} while
  // 114 is medium. Type 0 gets the default too, so an unknown type still has a box.
  const Row rows[] = {
      {10, {18, 42, 4, 0}, true, false},    {99, {18, 42, 4, 0}, true, false},
      {11, {22, 64, 6, 0}, false, false},   {21, {22, 64, 6, 0}, false, false},
      {114, {22, 64, 6, 0}, false, false},  {12, {34, 88, 8, 0}, false, false},
      {110, {34, 88, 8, 0}, false, false},  {36, {35, 70, 8, 0}, false, true},
      {42, {35, 70, 8, 0}, false, true},    {51, {35, 70, 8, 0}, false, true},
      {66, {48, 116, 10, 0}, false, false}, {101, {48, 116, 10, 0}, false, false},
      {91, {75, 140, 30, -16}, false, false}, {34, {28, 74, 6, 0}, false, false},
      {113, {28, 74, 6, 0}, false, false},  {5, {28, 74, 6, 0}, false, false},
      {115, {28, 74, 6, 0}, false, false},  {0, {28, 74, 6, 0}, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(mouse_cursor::npc_class_size(r.type), r.size);
    EXPECT_EQ(mouse_cursor::is_small_npc_type(r.type), r.small);
    EXPECT_EQ(mouse_cursor::is_structure_npc_type(r.type), r.structure);
  }

  struct Prio {
    int kind, type, status, relation;
    bool expected;
  };
  // A creature has priority by its type, its status or its relation byte. Status 117 and 119 count
  // and 120 does not; relation 253 counts and 254 does not. Type 15 as a player shows that the
  // kind is checked as well.
  const Prio prios[] = {
      {C, 15, 0, 0, true},     {C, 114, 0, 0, true},   {C, 11, 117, 0, true},
      {C, 11, 119, 0, true},   {C, 11, 120, 0, false}, {C, 21, 0, 253, true},
      {C, 21, 0, 254, false},  {P, 15, 0, 0, false},   {C, 16, 0, 0, false},
  };
  for (const Prio& p : prios) {
    // Position and sprite play no part in this test. Status and relation are written afterwards,
    // because they come after the action in the aggregate.
    PickCandidate c = candidate({10001, p.kind, p.type, 0, 0, kAnySprite});
    c.status = static_cast<std::uint16_t>(p.status);
    c.appearance[mouse_cursor::kAppearanceRelation] = static_cast<std::uint8_t>(p.relation);
    EXPECT_EQ(mouse_cursor::is_priority_npc(c), p.expected) << p.type << "/" << p.status;
  }
}

TEST_F(ObjectPickingTest, RefineMeasuresStandingSpritesOncePerKey) {
  // The rows share one cache and have to run in this order; cache_after is the running total, not
  // the change made by the row.
  struct Row {
    const char* what;
    int type;
    int status;
    int action;
    PickRect sprite;
    HitSize expected;
    std::size_t cache_after;
  };
  // A standing 40 x 60 sprite gives half width 20 and height 56, and the walking row after it gets
  // the same box despite a 300 x 300 sprite. A 10 x 20 sprite is raised to 14 and 34. The ceiling
  // depends on the type: 200 x 300 gives type 11 only 36 and 92, while the smaller 100 x 150 gives
  // type 66 as much as 44 and 136.
  const Row rows[] = {
      {"walking: class size, not cached", 10, 0, 1, {380, 240, 420, 300}, {18, 42, 4, 0}, 0},
      {"standing 40x60", 10, 0, 0, {380, 240, 420, 300}, {20, 56, 6, 0}, 1},
      {"cached for the walk", 10, 0, 1, {0, 0, 300, 300}, {20, 56, 6, 0}, 1},
      {"status is part of the key", 10, 3, 0, {0, 0, 10, 20}, {14, 34, 4, 0}, 2},
      {"huge sprite clamped", 11, 0, 0, {0, 0, 200, 300}, {36, 92, 8, 0}, 3},
      {"empty sprite caches the class size", 12, 0, 0, {5, 5, 5, 40}, {34, 88, 8, 0}, 4},
      {"structure never measured", 36, 0, 0, {0, 0, 10, 10}, {35, 70, 8, 0}, 4},
      {"type 91 never measured", 91, 0, 0, {0, 0, 10, 10}, {75, 140, 30, -16}, 4},
      {"tall: foot 10", 66, 0, 0, {0, 0, 100, 150}, {44, 136, 10, 0}, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PickCandidate c = candidate({10001, C, r.type, 0, 0, r.sprite, r.action, r.status});
    // The class size goes in as the fallback. It comes back unchanged for a walking type not yet
    // measured, for an empty sprite, and for structures and type 91.
    EXPECT_EQ(mouse_cursor::refine_npc_hitbox(r.sprite, c, mouse_cursor::npc_class_size(r.type)),
              r.expected);
    // The last rows show which calls add nothing: structures and type 91 leave the count at 4,
    // while an empty sprite did store its class size.
    EXPECT_EQ(mouse_cursor::npc_hitbox_cache_size(), r.cache_after);
  }
}

TEST_F(ObjectPickingTest, CreatureFirstSeenWalkingKeepsItsClassBoxUntilSeenStanding) {
  // Class box of type 10 at (400, 300): (382, 258, 418, 304); the standing
  // sprite measures (380, 244, 420, 306).
  const PickRect sprite{380, 240, 420, 300};
  // The mouse at (381, 250) is left of and above the class box but inside the measured one, so a
  // pick tells which of the two was used.
  auto frame = [&](int action) {
    return pick_frame(381, 250, {{10007, C, 10, 400, 300, sprite, action}});
  };
  EXPECT_EQ(frame(1), 0);
  EXPECT_EQ(frame(1), 0);
  // The standing frame measures the sprite and stores the result under type and status.
  EXPECT_EQ(frame(0), 10007);
  // Walking again, the creature keeps the measured box, so its hit area does not jump back when it
  // sets off.
  EXPECT_EQ(frame(1), 10007);
}

TEST_F(ObjectPickingTest, BandRulesOfWinsInOverlap) {
  // Rectangle a belongs to the object that wants to take over. Its top band ends at y = 130 and
  // its side bands at x = 120 and 140, which is why the rows use 129 and 131, 119 and 141.
  const PickRect a{100, 100, 160, 190};  // 60 x 90: top band 30, side 20
  const PickRect b{110, 110, 150, 200};
  // Kind and foot are given only where they matter. The expected pair separates the strict overlap
  // test from the wider question whether a takes over at all.
  struct Row {
    const char* what;
    int mx, my;
    int kind_a;
    int foot_a, foot_b;
    PickRect a, b;
    bool in_overlap;
    bool over;
  };
  // The foot margin is 13: 213 against 200 wins, 212 does not. A player's top band is 36 px
  // instead of 30, so y = 135 wins for a player where 131 already loses for a creature. In the
  // last row b starts only 3 px below a and shares its sides, so no band applies at (130, 105).
  const Row rows[] = {
      {"foot 13 lower", 130, 150, C, 213, 200, a, b, true, true},
      {"foot 12 lower", 130, 150, C, 212, 200, a, b, false, false},
      {"top band", 130, 129, C, 190, 200, a, b, true, true},
      {"below top band", 130, 131, C, 190, 200, a, b, false, false},
      {"left band", 119, 150, C, 190, 200, a, b, true, true},
      {"right band", 141, 150, C, 190, 200, a, b, true, true},
      {"player top 36", 130, 135, P, 190, 200, a, b, true, true},
      {"outside B: over wins, overlap does not", 105, 105, C, 190, 200, a, b, false, true},
      {"outside A", 95, 150, C, 213, 200, a, b, false, false},
      {"apart", 130, 150, C, 190, 200, a, PickRect{300, 300, 400, 400}, false, true},
      {"B not 4 px lower: no top band", 130, 105, C, 190, 200, a,
       PickRect{100, 103, 160, 200}, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Both functions read the mouse from the frame, so it has to be set before they are called.
    mouse_cursor::begin_frame(r.mx, r.my);
    // True only when the mouse lies in both rectangles and a band or the feet favour a.
    EXPECT_EQ(mouse_cursor::wins_in_overlap(r.a, r.kind_a, 11, r.foot_a, r.b, r.foot_b),
              r.in_overlap);
    // Also true when the mouse is in a alone, since b then has no claim. Outside a it is false
    // even with the lower foot.
    EXPECT_EQ(mouse_cursor::wins_over(r.a, r.kind_a, 11, r.foot_a, r.b, r.foot_b), r.over);
  }
}

TEST_F(ObjectPickingTest, OverSelfWithin13PixelsAboveTheLimit) {
  struct Row {
    int mx, my, x, y, limit;
    bool expected;
  };
  // The radius is compared squared: offsets 5 and 12 give 25 + 144 = 169, which is 13 squared and
  // counts; 13 and 1 give 170 and do not. The last row is only 7 px away but lies on row 552.
  const Row rows[] = {
      {405, 312, 400, 300, kLimit, true},   // 169
      {413, 301, 400, 300, kLimit, false},  // 170
      {400, 552, 400, 545, kLimit, false},  // below the limit
  };
  for (const Row& r : rows) {
    // Starts a new frame for each row, so the true result of the first cannot leak into the
    // others.
    mouse_cursor::begin_frame(r.mx, r.my);
    mouse_cursor::check_over_self(r.x, r.y, r.limit);
    EXPECT_EQ(mouse_cursor::over_self(), r.expected) << r.mx << "," << r.my;
  }
}

TEST_F(ObjectPickingTest, MapObjectReplacesTheTargetAndKeepsItsName) {
  // Relation 255 is a value the default 0 cannot be mistaken for, so the reset further down is
  // visible.
  pick_frame(400, 280, {{10001, C, 11, 400, 300, kAnySprite, 1, 0, 255, "Wolf"}});
  ASSERT_EQ(mouse_cursor::hover_name(), "Wolf");
  EXPECT_EQ(mouse_cursor::hover_appearance()[mouse_cursor::kAppearanceRelation], 255);
  // Kept for comparison: a map object takes the target over without touching the rectangle or
  // depth of the creature picked before it.
  const PickRect before = mouse_cursor::hover_pick().pick_rect;

  // Holds the mouse at (400, 280), so it takes over from the creature without any band or depth
  // test. The two numbers after the rectangle are its tile.
  mouse_cursor::pick_map_object(PickRect{390, 200, 420, 290}, 44, 55, kLimit);
  EXPECT_TRUE(mouse_cursor::has_hover_target());
  EXPECT_EQ(mouse_cursor::hover_target().kind, mouse_cursor::kPickMapObject);
  EXPECT_EQ(mouse_cursor::hover_tile_x(), 44);
  EXPECT_EQ(mouse_cursor::hover_tile_y(), 55);
  EXPECT_EQ(mouse_cursor::hover_name(), "Wolf");
  // The appearance is cleared while the name stays, so after a map object the two no longer
  // describe the same thing.
  EXPECT_EQ(mouse_cursor::hover_appearance()[mouse_cursor::kAppearanceRelation], 0);
  EXPECT_EQ(mouse_cursor::hover_pick().pick_rect, before);
  EXPECT_EQ(mouse_cursor::hover_pick().best_depth, 300);

  // Not under the mouse, undrawn or over the HUD: nothing changes.
  mouse_cursor::pick_map_object(PickRect{0, 0, 10, 10}, 1, 1, kLimit);
  // A negative top marks the sprite as undrawn, although the rectangle would hold the mouse. The
  // call after it sets the limit to 279, one row above the mouse.
  mouse_cursor::pick_map_object(PickRect{390, -1, 420, 290}, 2, 2, kLimit);
  mouse_cursor::pick_map_object(PickRect{390, 200, 420, 290}, 3, 3, 279);
  // The refused calls carry tiles 1, 2 and 3, so a wrong value here would tell which of them got
  // through.
  EXPECT_EQ(mouse_cursor::hover_tile_x(), 44);

  // A nameless later pick keeps the name too; the next frame clears it.
  pick_frame(400, 280, {});
  EXPECT_EQ(mouse_cursor::hover_name(), "");
  EXPECT_EQ(mouse_cursor::hover_tile_x(), 0);
  EXPECT_EQ(mouse_cursor::hover_sprite_top(), 0);
}

TEST_F(ObjectPickingTest, CopyHoverTargetOnlyWithATarget) {
  mouse_cursor::HoverCopy out;
  pick_frame(10, 10, {});
  // Without a target the call returns false and leaves out at its initial state.
  EXPECT_FALSE(mouse_cursor::copy_hover_target(out));
  EXPECT_EQ(out.id, 0);
  PickCandidate c = candidate({10001, C, 11, 400, 300, kAnySprite});
  // Obj has no fields for these values, so the candidate is completed by hand and picked without
  // pick_frame.
  c.extra_a = 3;
  c.extra_b = 4;
  c.direction = 5;
  c.drawing[26] = 9;
  mouse_cursor::begin_frame(400, 280);
  mouse_cursor::pick_object(kAnySprite, c, 300, kLimit);
  // An assertion that stops the test, because the fields below mean nothing without a copy.
  ASSERT_TRUE(mouse_cursor::copy_hover_target(out));
  EXPECT_EQ(out.id, 10001);
  EXPECT_EQ(out.screen_x, 400);
  EXPECT_EQ(out.screen_y, 300);
  EXPECT_EQ(out.type, 11);
  EXPECT_EQ(out.direction, 5);
  EXPECT_EQ(out.drawing[26], 9);
  EXPECT_EQ(out.extra_a, 3);
  EXPECT_EQ(out.extra_b, 4);
  // The top of the drawn sprite, 150, not that of the hit box, which starts at 236.
  EXPECT_EQ(mouse_cursor::hover_sprite_top(), kAnySprite.top);
}

TEST_F(ObjectPickingTest, ProjectedMouseIsUsedInsideTheCallAndRestoredAfter) {
  // screen = 2 * draw + 100 on both axes.
  affine_ = {2.0, 0.0, 100.0, 0.0, 2.0, 100.0};
  // Each row sets its own matrix and switch, then checks that the public cursor still reports the
  // raw mouse.
  struct Row {
    bool projected;
    mouse_cursor::PickAffine m;
    int mx, my;
    int expected;
  };
  // A projected-view player picks by its sprite rectangle.
  const Obj small{10001, mouse_cursor::kPickProjected, 3, 100, 120, PickRect{95, 95, 106, 130}};
  // The inverse of the matrix turns screen 300 and 320 into 100 and 110. In the singular row the
  // determinant is 1 * 1 - 1 * 1 = 0, there is no inverse, and the raw mouse (100, 110) hits
  // directly. Screen 309 gives 104.5, rounded to 105 and inside.
  const Row rows[] = {
      {true, {2.0, 0.0, 100.0, 0.0, 2.0, 100.0}, 300, 320, 10001},  // (100, 110)
      {false, {2.0, 0.0, 100.0, 0.0, 2.0, 100.0}, 300, 320, 0},
      {true, {1.0, 1.0, 0.0, 1.0, 1.0, 0.0}, 100, 110, 10001},  // singular: unprojected
      // (311 - 100) / 2 = 105.5 rounds away from zero to 106: outside.
      {true, {2.0, 0.0, 100.0, 0.0, 2.0, 100.0}, 311, 320, 0},
      {true, {2.0, 0.0, 100.0, 0.0, 2.0, 100.0}, 309, 320, 10001},
  };
  for (const Row& r : rows) {
    // Both values have to be in place before pick_frame, which queries the hook while it picks.
    projected_ = r.projected;
    affine_ = r.m;
    EXPECT_EQ(pick_frame(r.mx, r.my, {small}), r.expected) << r.mx;
    EXPECT_EQ(mouse_cursor::cursor_x(), r.mx);
    EXPECT_EQ(mouse_cursor::cursor_y(), r.my);
  }
  // Early returns restore the mouse too.
  projected_ = true;
  affine_ = {2.0, 0.0, 100.0, 0.0, 2.0, 100.0};
  // None of the three calls below finds anything: two get an empty rectangle and the third a foot
  // far from the mouse. Each still has to put the raw mouse back.
  mouse_cursor::begin_frame(300, 600);
  mouse_cursor::pick_object(PickRect{}, candidate(small), 120, kLimit);
  mouse_cursor::check_over_self(0, 0, kLimit);
  mouse_cursor::pick_map_object(PickRect{}, 1, 1, kLimit);
  EXPECT_EQ(mouse_cursor::cursor_x(), 300);
  EXPECT_EQ(mouse_cursor::cursor_y(), 600);
}

}  // namespace

namespace {

// Runs without the fixture, so no hitbox hook is installed and the picker has to read the player's
// setting itself. The helpers from above are in reach because unnamed namespaces in one source
// file are the same namespace.
TEST(ObjectPickingSettingTest, LegacyRectanglesFollowThePlayersSetting) {
  qm::test::FreshStatics fresh;
  // The configuration is one shared object, so the old value is kept and written back at the end.
  // The checks in between do not stop the test, so that last line is reached even when they fail.
  const bool saved = ConfigManager::get().interface.legacyHitbox;
  // B's class box holds the mouse, A's does not; A's sprite and foot win in
  // legacy mode.
  const std::vector<Obj> drawn = {
      {10002, C, 12, 400, 300, PickRect{366, 200, 434, 308}},
      {10001, C, 11, 400, 305, PickRect{378, 230, 422, 306}},
  };
  ConfigManager::get().interface.legacyHitbox = false;
  // The mouse at y = 238 is inside the large box, which starts at 300 - 88 = 212, and above the
  // medium one, which starts at 305 - 64 = 241.
  EXPECT_EQ(pick_frame(400, 238, drawn), 10002);
  ConfigManager::get().interface.legacyHitbox = true;
  // Now both sprites hold the mouse, starting at 200 and 230, and the foot at 305 beats the one at
  // 300.
  EXPECT_EQ(pick_frame(400, 238, drawn), 10001);
  ConfigManager::get().interface.legacyHitbox = saved;
}

}  // namespace
