// update_object for motion events: steps and slides, snaps, evictions with
// their log limiter, and the requests for objects that cannot be found.
#include <gtest/gtest.h>

#include "tests/client/world/map/map_move_fixture.h"

namespace qm::test {
namespace {

using MapUpdateMotionTest = MapMoveTest;

// In these rows slowing lengthens by a quarter whatever the action (536 to 670, 624 to 780), while
// haste and the mount shorten actions 1 and 2 but leave 3 and 8 alone. The running bonus cuts
// action 2 from 296 to 224 and does nothing to action 1. Fractions are dropped, not rounded: the
// mounted run gives 227, which fits 296 / 1.3 = 227.7.
TEST(MapStepDurationTest, FactorsTruncateInOrder) {
  struct Case {
    int action;
    bool slowed, running_bonus, haste, mounted;
    int expected;
  };
  const Case cases[] = {
      {1, false, false, false, false, 536}, {2, false, false, false, false, 296},
      {7, false, false, false, false, 120}, {8, false, false, false, false, 624},
      {0, false, false, false, false, 536}, {3, true, true, true, true, 670},
      {1, true, false, false, false, 670},  {2, false, true, false, false, 224},
      {1, false, true, false, false, 536},  {1, false, false, false, true, 412},
      {2, false, false, false, true, 227},  {1, false, false, true, false, 268},
      {2, true, true, true, true, 108},     {8, true, false, true, true, 780},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(CMapData::step_duration(static_cast<std::int16_t>(c.action), c.slowed,
                                      c.running_bonus, c.haste, c.mounted),
              c.expected);
  }
}

TEST_F(MapUpdateMotionTest, WalkEastMovesOneCellAndKeepsTexts) {
  ASSERT_TRUE(describe(10001, 140, 240, 10, Drawing{}, "wolf"));
  // Set by hand on the old cell, so finding 8 on the new cell proves that the step carried it
  // over.
  cell(140, 240).text_slot = 8;
  EXPECT_TRUE(motion(10001, 1, 3));
  EXPECT_EQ(living(10001), std::vector<std::string>{"141,240"});
  const MapCell& c = cell(141, 240);
  EXPECT_EQ(c.text_slot, 8);
  EXPECT_EQ(c.name, "wolf") << "a motion event keeps the object's own name";
  EXPECT_EQ(c.animation.action, 1);
  EXPECT_EQ(c.motion.active, 1);
  // The object belongs to the new cell at once. Its picture starts one 32 px tile to the west,
  // where it stood, and slides to the centre during the 536 ms of a plain walk.
  EXPECT_FLOAT_EQ(c.motion.start_x, -32.0f);
  EXPECT_EQ(c.motion.duration_ms, 536u);
  EXPECT_EQ(map->x_by_id[10001], 141);
}

// What is left of a running slide is added to the new tile: -32 - 100 = -132. For the other object
// that gives 536 * 132 / 64 = 1105 ms, while its 42 px case would come out shorter than a step and
// stays at 536. Once the sum passes 48 px for the local player or 160 px for others, the rest is
// dropped and the slide starts from -32 again.
TEST_F(MapUpdateMotionTest, CarriedRestOfASlide) {
  struct Case {
    const char* what;
    bool local;
    float rest_x;
    float start_x;
    std::uint32_t duration;
    bool snap;
  };
  const Case cases[] = {
      // -32 - 10 = -42: the local slide lasts 536 * 42 / 32; others at least d.
      {"local player, 10 px", true, -10.0f, -42.0f, 703, false},
      {"other object, 10 px", false, -10.0f, -42.0f, 536, false},
      {"local player beyond 48 px", true, -20.0f, -32.0f, 536, true},
      {"other object within 160 px", false, -100.0f, -132.0f, 1105, false},
      {"other object beyond 160 px", false, -130.0f, -32.0f, 536, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map->reset_for_map_enter();
    map->set_pivot(kPivotX, kPivotY);
    const std::uint16_t id = c.local ? 5 : 10001;
    const std::uint16_t type = c.local ? 1 : 10;
    // The player pointer is cleared for the other objects, since an earlier case may have left a
    // local player behind.
    if (c.local) enter_local_player(5, 140, 240);
    else game.player = nullptr;
    ASSERT_TRUE(describe(id, 140, 240, type, Drawing{}, "m"));
    MotionOffset& slide = cell(140, 240).motion;
    slide.active = 1;
    slide.offset_x = c.rest_x;
    // The log keeps growing over the cases, so each one is compared with the count taken just
    // before its move.
    const std::size_t snaps = log.count_in("network.log", "[MOVE-SNAP]");

    ASSERT_TRUE(motion(id, 1, 3, -1, -1, type));
    const MotionOffset& moved = cell(141, 240).motion;
    EXPECT_FLOAT_EQ(moved.start_x, c.start_x);
    EXPECT_EQ(moved.duration_ms, c.duration);
    EXPECT_EQ(log.count_in("network.log", "[MOVE-SNAP]"), snaps + (c.snap ? 1 : 0));
  }
  // The offset written is the full sum before it is dropped, -32 - 130 = -162. The local player's
  // snap is logged under id 5, so this line appears once.
  EXPECT_EQ(log.count_in("network.log",
                         "[MOVE-SNAP] obj=10001 dir=3 accumOffset=(-162,0) > 1 tile -> hard snap (jump)"),
            1u);
}

// Without the reject flag the same 100 px rest would give a 1105 ms slide, as in the table above.
// With recovery mode 1 and applying_reject set during the update, the duration stays that of a
// single step.
TEST_F(MapUpdateMotionTest, RejectRecoveryCutsTheSlideToOneStep) {
  ConfigManager::get().set_reject_recovery_mode(1);
  ASSERT_TRUE(describe(10001, 140, 240));
  cell(140, 240).motion.active = 1;
  cell(140, 240).motion.offset_x = -100.0f;
  game.applying_reject = 1;
  ASSERT_TRUE(motion(10001, 1, 3));
  game.applying_reject = 0;
  EXPECT_EQ(cell(141, 240).motion.duration_ms, 536u);
}

// Column kPivotX + 80 is the window's last. A step east would leave the window, so the object
// stays where it is, yet the update still reports success.
TEST_F(MapUpdateMotionTest, StepStaysInsideTheWindow) {
  ASSERT_TRUE(describe(10001, kPivotX + 80, 240));
  EXPECT_TRUE(motion(10001, 1, 3));
  EXPECT_EQ(living(10001), std::vector<std::string>{std::to_string(kPivotX + 80) + ",240"});
}

TEST_F(MapUpdateMotionTest, UsePositionForDamageAndDeath) {
  ASSERT_TRUE(describe(10001, 140, 240));
  // The position in the event wins over the direction: the object jumps three columns and one row
  // instead of stepping one cell east. Action 6 leaves the death time at 0; action 10 below stamps
  // it.
  EXPECT_TRUE(motion(10001, 6, 3, 143, 241));
  EXPECT_EQ(living(10001), std::vector<std::string>{"143,241"});
  EXPECT_EQ(map->death_ms[10001], 0);
  // Moves the clock on, so that the death time can be told apart from the time of the hit.
  at(now + 10);
  EXPECT_TRUE(motion(10001, 10, 3, 143, 241));
  EXPECT_EQ(map->death_ms[10001], now);
  EXPECT_EQ(cell(143, 241).animation.action, 10);
}

TEST_F(MapUpdateMotionTest, ActionInPlaceSettlesTheSlide) {
  ASSERT_TRUE(describe(10001, 140, 240));
  // This reference stays good for the second half of the test, because an action in place does not
  // change the cell.
  MotionOffset& slide = cell(140, 240).motion;
  slide.active = 1;
  slide.offset_x = -12.0f;
  ASSERT_TRUE(motion(10001, 3, 3));
  EXPECT_EQ(cell(140, 240).motion.returning, 1) << "slides back to the centre";

  // A leftover offset with no slide running has nothing to carry it back, so the next action drops
  // it at once and logs what was discarded.
  slide.active = 0;
  slide.returning = 0;
  slide.offset_x = 9.0f;
  ASSERT_TRUE(motion(10001, 3, 3));
  EXPECT_FLOAT_EQ(cell(140, 240).motion.offset_x, 0.0f);
  EXPECT_EQ(log.count_in("network.log",
                         "[MOVE-BUMP] obj=10001 action=3 discardOffset=(9,0) -> snap to center"),
            1u);
}

// Times run from the first request: 1999 ms later is still silent, 2000 ms later asks again. The
// third event uses action 0, which shows that the wait belongs to the object and not to the
// action.
TEST_F(MapUpdateMotionTest, UnknownObjectIsAskedForAtMostEvery2000Ms) {
  EXPECT_FALSE(motion(10020, 1, 3));
  at(now + 1999);
  EXPECT_FALSE(motion(10020, 1, 3));
  at(now + 1);
  EXPECT_FALSE(motion(10020, 0, 3));
  EXPECT_EQ(requests, (std::vector<std::uint16_t>{10020, 10020}));

  // With a position every update asks at once.
  requests.clear();
  EXPECT_FALSE(motion(10021, 1, 3, 150, 250));
  EXPECT_FALSE(motion(10021, 1, 3, 150, 250));
  EXPECT_EQ(requests, (std::vector<std::uint16_t>{10021, 10021}));
}

TEST_F(MapUpdateMotionTest, OneEvictionPerOccupantPerSecond) {
  // An eviction needs a local player in the game; this one stands well away from the cells used
  // below.
  enter_local_player(5, 175, 275);
  ASSERT_TRUE(describe(10001, 140, 240));
  ASSERT_TRUE(describe(10002, 141, 240));
  EXPECT_TRUE(motion(10001, 1, 3));
  EXPECT_EQ(cell(141, 240).object_id, 10001);
  EXPECT_EQ(map->x_by_id[10002], 0);
  // Both sides are asked for after an eviction, the object thrown out first and then the one that
  // took its cell.
  EXPECT_EQ(requests, (std::vector<std::uint16_t>{10002, 10001}));

  // The same occupant again within a second stays; the mover is asked for.
  requests.clear();
  // Puts 10002 back on the map in a new place. The limiter goes by the occupant's id, so neither
  // the other cell nor the other mover resets its second.
  ASSERT_TRUE(describe(10002, 143, 240));
  ASSERT_TRUE(describe(10003, 142, 240));
  at(now + 999);
  EXPECT_FALSE(motion(10003, 1, 3));
  EXPECT_EQ(cell(143, 240).object_id, 10002);
  EXPECT_EQ(living(10003), std::vector<std::string>{"142,240"});
  EXPECT_EQ(requests, std::vector<std::uint16_t>{10003});

  // Exactly 1000 ms after the first eviction, the occupant may be thrown out again.
  at(now + 1);
  EXPECT_TRUE(motion(10003, 1, 3));
  EXPECT_EQ(cell(143, 240).object_id, 10003);
}

// Without a local player the step fails and both objects keep their cells. In the second half
// there is a local player, but it is the occupant itself, and it is not evicted either.
TEST_F(MapUpdateMotionTest, NoEvictionWithoutALocalPlayerOrOfIt) {
  ASSERT_TRUE(describe(10001, 140, 240));
  ASSERT_TRUE(describe(10002, 141, 240));
  EXPECT_FALSE(motion(10001, 1, 3));
  EXPECT_EQ(cell(141, 240).object_id, 10002);
  EXPECT_EQ(living(10001), std::vector<std::string>{"140,240"});

  enter_local_player(5, 142, 241);
  ASSERT_TRUE(describe(5, 142, 241, 1, Drawing{}, "me"));
  ASSERT_TRUE(describe(10004, 141, 241));
  EXPECT_FALSE(motion(10004, 1, 3));
  EXPECT_EQ(cell(142, 241).object_id, 5);
}

TEST_F(MapUpdateMotionTest, GateWritesTwentyLinesPerTenSeconds) {
  enter_local_player(5, 175, 275);
  // Makes 21 pairs, one to a row, with the mover in column 120 and its victim in column 121. Since
  // each victim is a different object, the limit of one eviction per occupant per second does not
  // get in the way.
  for (int i = 0; i < 21; ++i) {
    ASSERT_TRUE(describe(static_cast<std::uint16_t>(10100 + i), 120, 205 + i));
    ASSERT_TRUE(describe(static_cast<std::uint16_t>(10200 + i), 121, 205 + i));
  }
  for (int i = 0; i < 21; ++i) {
    // 21 steps of 100 ms take 2.1 s, so they fit in a single 10 s log window.
    at(now + 100);
    EXPECT_TRUE(motion(static_cast<std::uint16_t>(10100 + i), 1, 3));
  }
  EXPECT_EQ(log.count_in("network.log", "-> saca al viejo"), 20u);
  // Victims are numbered from 10200, so 10219 is the twentieth and 10220 the first without a line.
  // The limit holds back the line, not the eviction: each motion above returned true.
  EXPECT_EQ(log.count_in("network.log", "occ=10219"), 1u);
  EXPECT_EQ(log.count_in("network.log", "occ=10220"), 0u) << "the 21st line is held back";
  EXPECT_EQ(map->gate_suppressed, 1);
  EXPECT_EQ(log.count_in("network.log",
                         "[MOVE-GATE] obj=10100 action=1 near=1 dest=(121,205) occ=10200 "
                         "occ_type=10 -> saca al viejo"),
            1u);

  // The first eviction after the window reports what was held back.
  at(now + 10000);
  ASSERT_TRUE(describe(10300, 130, 230));
  ASSERT_TRUE(describe(10301, 131, 230));
  EXPECT_TRUE(motion(10300, 1, 3));
  EXPECT_EQ(log.count_in("network.log", "[MOVE-GATE] (1 mas sin anotar en 10 s)"), 1u);
  EXPECT_EQ(log.count_in("network.log", "-> saca al viejo"), 21u);
  // The count restarts with the new window and holds just the new eviction; the summary line is
  // not counted.
  EXPECT_EQ(map->gate_lines, 1);
}

TEST_F(MapUpdateMotionTest, CorpseFoundByItsIndexMovesAlong) {
  // add_corpse stores the index with its sign turned, (-140, -240), and that is how the motion
  // event finds the body.
  map->add_corpse(42, 140, 240, 1, 5, drawing_with(300).data(), nullptr, "Rosa", -1);
  cell(140, 240).corpse_text_slot = 6;
  EXPECT_TRUE(motion(42, 7, 3, -1, -1, 1));
  EXPECT_EQ(cell(140, 240).corpse_id, 0);
  EXPECT_EQ(cell(141, 240).object_type, 1);
  EXPECT_EQ(cell(141, 240).name, "Rosa");
  EXPECT_EQ(cell(141, 240).text_slot, 6);
  EXPECT_EQ(first_equipment(cell(141, 240).drawing), 300);
  // The object now fills the living part of the cell, but its index keeps the negative sign that
  // marks a corpse.
  EXPECT_EQ(map->x_by_id[42], -141);
}

TEST_F(MapUpdateMotionTest, RefreshKeepsTheAnimationAndTheSlide) {
  ASSERT_TRUE(describe(10001, 140, 240, 10, Drawing{}, "wolf", 3));
  cell(140, 240).motion.active = 1;
  cell(140, 240).motion.offset_x = 5.0f;
  const AnimationState before = cell(140, 240).animation;
  // Action 100 refreshes an object in place. The new status is taken and its clock starts at the
  // present time, while the running animation, the slide and the name are left alone, even though
  // the call passes the name "new".
  EXPECT_TRUE(map->update_object(10001, 140, 240, 10, 5, drawing_with(0, 2).data(), nullptr, "new",
                                 100, 0, 0, 0, 0, 0, -1, 0, false));
  const MapCell& c = cell(140, 240);
  EXPECT_EQ(c.animation.action, before.action);
  EXPECT_EQ(c.motion.active, 1);
  EXPECT_EQ(c.status_kind, 2);
  EXPECT_EQ(c.status_start_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(c.name, "wolf");
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// The name an update hands back: the moved object's own for a motion event,
// the caller's for a description, empty when nothing could be moved or the
// object was taken away.
TEST_F(MapUpdateMotionTest, TheNameOutIsTheNameTheObjectGoesBy) {
  ASSERT_TRUE(describe(10050, 140, 240, 10, Drawing{}, "Ogre"));
  std::string name = "ignored";
  // Adding kMotion to the id turns the call into a motion event. The name passed in is empty, so
  // "Ogre" can only come from the object's cell.
  EXPECT_TRUE(map->update_object(10050 + kMotion, -1, -1, 0, 3, nullptr, nullptr, "", 1, 0, 0, 0,
                                 0, 0, -1, 0, false, &name));
  EXPECT_EQ(name, "Ogre");

  name = "ignored";
  EXPECT_FALSE(map->update_object(10051 + kMotion, -1, -1, 0, 3, nullptr, nullptr, "x", 1, 0, 0,
                                  0, 0, 0, -1, 0, false, &name));
  EXPECT_EQ(name, "") << "nowhere in the window";

  name = "kept?";
  EXPECT_TRUE(map->update_object(10052, 150, 250, 10, 3, nullptr, nullptr, "Imp", 0, 0, 0, 0, 0,
                                 0, -1, 0, true, &name));
  EXPECT_EQ(name, "Imp");

  name = "gone";
  // A plain id with position (-1, -1) is a removal. It returns false although it did its work, and
  // the name is emptied.
  EXPECT_FALSE(map->update_object(10052, -1, -1, 10, 3, nullptr, nullptr, "Imp", 0, 0, 0, 0, 0,
                                  0, -1, 0, false, &name));
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace qm::test
