// The cursor record: frame choice with a fake clock, the zoomed mouse, the
// held object and the double-click rule.
#include "client/world/commands/mouse_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/world/commands/object_picking.h"
#include "tests/support/fresh_statics.h"

namespace {

using mouse_cursor::PickCandidate;
using mouse_cursor::PickRect;

// Drives the cursor record through scripted frames and checks which frame number it settles on,
// along with the zoomed mouse position, the held object and the double-click test. The record is
// shared state behind free functions, so the fixture plugs in a fake clock and Ctrl key and
// unplugs them afterwards. A scripted frame runs in a fixed order: begin_frame clears what was
// under the mouse, offer puts something there, and update_shape picks the result. Blink and step
// timing carry over between frames, so the order and times of table rows are part of each case.
constexpr int kLimit = 551;

// GoogleTest builds a new fixture for each test, so now_ and ctrl_ start at 0 and false every
// time.
class MouseCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures the fixture and reads now_ when called, so a test moves time just by
    // assigning to the member.
    mouse_cursor::set_clock([this] { return now_; });
    mouse_cursor::set_ctrl_query([this] { return ctrl_; });
    mouse_cursor::set_legacy_hitbox_query([] { return false; });
    mouse_cursor::set_projection_source([](mouse_cursor::PickAffine&) { return false; });
  }
  void TearDown() override {
    // Empty functions replace the lambdas before the fixture is destroyed; otherwise the clock and
    // Ctrl hooks would keep a dangling this pointer.
    mouse_cursor::set_clock({});
    mouse_cursor::set_ctrl_query({});
    mouse_cursor::set_legacy_hitbox_query({});
    mouse_cursor::set_projection_source({});
  }

  // As a member it is constructed before SetUp runs and destroyed after TearDown, so it brackets
  // the installing and removing of the hooks.
  qm::test::FreshStatics fresh_;
  std::int64_t now_ = 0;
  bool ctrl_ = false;
};

// kCreatureAttackLook offers the same candidate as kCreature with one appearance slot set, so a
// different result between the two comes from that slot alone.
enum class Under { kNothing, kOwnFeet, kCreature, kCreatureAttackLook };

// Starts a frame with the mouse at (400, 280) and offers what lies under it.
void offer(Under under) {
  // Must come first: begin_frame drops the hover target and the over-self flag, so anything
  // offered before it would be lost.
  mouse_cursor::begin_frame(400, 280);
  mouse_cursor::set_local_player_id(7);
  if (under == Under::kOwnFeet) mouse_cursor::check_over_self(400, 285, kLimit);
  if (under == Under::kCreature || under == Under::kCreatureAttackLook) {
    PickCandidate c;
    // Differs from the local player id 7, so the candidate is not the player's own figure.
    c.id = 10001;
    c.kind = mouse_cursor::kPickCreature;
    c.type = 11;
    c.action = 1;
    c.screen_x = 400;
    c.screen_y = 300;
    if (under == Under::kCreatureAttackLook) c.appearance[mouse_cursor::kAppearanceAttackLook] = 1;
    // The mouse at (400, 280) lies inside this rectangle, which spans 370 to 430 across and 220 to
    // 306 down.
    mouse_cursor::pick_object(PickRect{370, 220, 430, 306}, c, 300, kLimit);
  }
}

// One frame's inputs and its expected number. Rows that point with nothing use -1 as
// pointing_action, because 0 is already a valid item aim.
struct FrameRow {
  const char* what;
  std::int64_t now;
  Under under;
  int relation;
  int pointing_action;
  bool ready;
  bool armed;
  bool teleport;
  bool ctrl;
  int expected;
};

// Plays the rows in order against one record without resetting it between them. The clock and Ctrl
// state come in by reference because the installed hooks read the fixture's own members; copies
// would leave the hooks seeing the old values.
void run_frames(const std::vector<FrameRow>& rows, std::int64_t& now, bool& ctrl) {
  for (const FrameRow& row : rows) {
    SCOPED_TRACE(row.what);
    SCOPED_TRACE(row.now);
    // Time and Ctrl are set before the frame begins, so every call in the frame sees this row's
    // values.
    now = row.now;
    ctrl = row.ctrl;
    offer(row.under);
    mouse_cursor::update_shape(row.relation, row.pointing_action, row.ready, row.armed,
                               row.teleport);
    EXPECT_EQ(mouse_cursor::shape(), row.expected);
    // After update_shape the event must equal the shape, so one expected number serves for both.
    EXPECT_EQ(mouse_cursor::event(), row.expected);
  }
}

// A flip needs strictly more than 200 ms since the last one, and each flip restarts the wait.
// After the flip at 1000, 1200 is still too early and 1201 flips; from there 1401 is exactly 200
// ms and holds, while 1402 flips back.
TEST_F(MouseCursorTest, OwnFeetBlinkBetweenOneAndTwoEachLongerThan200Ms) {
  run_frames({
                 {"first frame flips", 1000, Under::kOwnFeet, 0, -1, true, false, false, false, 1},
                 {"within 200 ms", 1150, Under::kOwnFeet, 0, -1, true, false, false, false, 1},
                 {"exactly 200 ms", 1200, Under::kOwnFeet, 0, -1, true, false, false, false, 1},
                 {"201 ms", 1201, Under::kOwnFeet, 0, -1, true, false, false, false, 2},
                 {"200 ms later", 1401, Under::kOwnFeet, 0, -1, true, false, false, false, 2},
                 {"201 ms later", 1402, Under::kOwnFeet, 0, -1, true, false, false, false, 1},
                 {"off the feet", 1500, Under::kNothing, 0, -1, true, false, false, false, 0},
             },
             now_, ctrl_);
}

// Pointing actions 0 to 49, when armed, run a four-step cycle. From 301 on, steps come 201 ms
// apart (502, 703, 904), while 450 is 149 ms after the last and holds frame 10. The "step 2" and
// "step 3" rows also show that a creature, a false ready flag or a teleport tile does not disturb
// the cycle.
TEST_F(MouseCursorTest, ItemAimCyclesNineTenElevenTen) {
  run_frames({
                 {"step 0", 100, Under::kNothing, 0, 0, true, true, false, false, 9},
                 {"step 1", 301, Under::kNothing, 0, 0, true, true, false, false, 10},
                 {"held", 450, Under::kNothing, 0, 49, true, true, false, false, 10},
                 {"step 2", 502, Under::kCreature, 0, 49, false, true, false, false, 11},
                 {"step 3", 703, Under::kNothing, 0, 12, true, true, true, false, 10},
                 {"step 0 again", 904, Under::kNothing, 0, 0, true, true, false, false, 9},
             },
             now_, ctrl_);
}

// Covers armed actions 100 to 199, both ends included. Not ready gives 8 whatever is under the
// mouse. Once ready, 5 needs both a target and relation 254 or 255; relation 253, or 255 with
// nothing under the mouse, gives 4.
TEST_F(MouseCursorTest, SpellAimFramesFollowReadinessAndRelation) {
  run_frames({
                 {"in flight, enemy", 10, Under::kCreature, 255, 100, false, true, false, false, 8},
                 {"in flight, nothing", 20, Under::kNothing, 0, 199, false, true, false, false, 8},
                 {"ready, 255", 30, Under::kCreature, 255, 150, true, true, false, false, 5},
                 {"ready, 254", 40, Under::kCreature, 254, 150, true, true, false, false, 5},
                 {"ready, 253", 50, Under::kCreature, 253, 150, true, true, false, false, 4},
                 {"ready, relation without target", 60, Under::kNothing, 255, 150, true, true,
                  false, false, 4},
             },
             now_, ctrl_);
}

// These rows fix the priority order: a creature or the player's own feet win over a teleport tile.
// Ctrl or an enemy relation turns 6 into 3, except with the attack look, which stays 6. Armed
// actions 50, 99 and 200 lie outside the item and spell ranges, so they fall through to these
// hover rules, as does item aim 5 when not armed.
TEST_F(MouseCursorTest, HoverFramesWithCtrlAttackLookAndTeleport) {
  run_frames({
                 {"creature", 10, Under::kCreature, 0, -1, true, false, false, false, 6},
                 {"creature with Ctrl", 20, Under::kCreature, 0, -1, true, false, false, true, 3},
                 {"enemy relation", 30, Under::kCreature, 254, -1, true, false, false, false, 3},
                 {"attack look with Ctrl", 40, Under::kCreatureAttackLook, 0, -1, true, false,
                  false, true, 6},
                 {"attack look, enemy", 50, Under::kCreatureAttackLook, 255, -1, true, false,
                  false, false, 6},
                 {"teleport tile", 60, Under::kNothing, 0, -1, true, false, true, false, 13},
                 {"creature beats teleport", 70, Under::kCreature, 0, -1, true, false, true,
                  false, 6},
                 // The blink starts unset and 80 ms is too soon to flip it.
                 {"own feet beat teleport", 80, Under::kOwnFeet, 0, -1, true, false, true, false,
                  2},
                 {"plain", 90, Under::kNothing, 0, -1, true, false, false, false, 0},
                 {"party invitation armed", 100, Under::kNothing, 0, 200, true, true, true, false,
                  13},
                 {"pointing 50 armed", 110, Under::kCreature, 0, 50, true, true, false, true, 3},
                 {"pointing 99 armed", 120, Under::kNothing, 0, 99, true, true, false, false, 0},
                 {"item aim not armed", 130, Under::kNothing, 0, 5, true, false, false, false, 0},
             },
             now_, ctrl_);
}

// The flag is set once by hand. The first check proves that a new frame and an armed update both
// keep it, so the second check can pin the clearing on armed being false.
TEST_F(MouseCursorTest, DisarmingClearsSpellAimInTheSameFrame) {
  mouse_cursor::set_spell_aim(true);
  offer(Under::kNothing);
  mouse_cursor::update_shape(0, 120, true, true, false);
  EXPECT_TRUE(mouse_cursor::spell_aim());
  offer(Under::kNothing);
  mouse_cursor::update_shape(0, 120, true, false, false);
  EXPECT_FALSE(mouse_cursor::spell_aim());
}

// The expected points follow centre + (mouse - centre) / scale, rounded down. With centre (400,
// 300) and scale 0.5, x is 400 + 100 / 0.5 = 600 and y is 300 + 100 / 0.5 = 500. In the last row
// -1 / 0.75 is about -1.33, which floors to -2 where truncation would give -1. A disabled view
// leaves the mouse unchanged.
TEST_F(MouseCursorTest, BeginFrameMapsTheMouseThroughTheZoomAndClearsPerFrameState) {
  struct Row {
    int x, y;
    mouse_cursor::ZoomView zoom;
    int want_x, want_y;
  };
  const Row rows[] = {
      {500, 400, {}, 500, 400},
      {500, 400, {true, 400.0f, 300.0f, 0.5f}, 600, 500},
      {500, 400, {true, 400.0f, 300.0f, 0.9995f}, 500, 400},
      {500, 400, {false, 400.0f, 300.0f, 0.5f}, 500, 400},
      // floor, not truncation, below the centre
      {-1, 1, {true, 0.0f, 0.0f, 0.75f}, -2, 1},
  };
  for (const Row& r : rows) {
    // Set before each begin_frame so that the false expected below must come from the clearing,
    // not from a flag that was never raised.
    mouse_cursor::set_over_self(true);
    mouse_cursor::set_event(6);
    mouse_cursor::begin_frame(r.x, r.y, r.zoom);
    EXPECT_EQ(mouse_cursor::cursor_x(), r.want_x) << r.x;
    EXPECT_EQ(mouse_cursor::cursor_y(), r.want_y) << r.y;
    EXPECT_FALSE(mouse_cursor::over_self());
    EXPECT_EQ(mouse_cursor::shape(), 0);
    EXPECT_FALSE(mouse_cursor::has_hover_target());
    EXPECT_EQ(mouse_cursor::hover_pick().best_depth, -99999);
    EXPECT_EQ(mouse_cursor::hover_pick().pick_rect, PickRect{});
  }
}

// A drag or double click spans several frames, so this state has to survive begin_frame, unlike
// the hover state. The values differ from one another so that swapped fields would show up.
TEST_F(MouseCursorTest, HeldObjectPressAndLastClickOutliveTheFrame) {
  mouse_cursor::select(1, 12, 30, -4);
  mouse_cursor::set_press_state(2);
  mouse_cursor::set_press_point(130, 140);
  mouse_cursor::set_last_click(10, 20, 5000);
  mouse_cursor::set_spell_aim(true);
  mouse_cursor::set_local_player_id(7);
  mouse_cursor::begin_frame(1, 1);
  EXPECT_EQ(mouse_cursor::selected_type(), 1);
  EXPECT_EQ(mouse_cursor::selected_id(), 12);
  EXPECT_EQ(mouse_cursor::grab_dx(), 30);
  EXPECT_EQ(mouse_cursor::grab_dy(), -4);
  EXPECT_EQ(mouse_cursor::press_state(), 2);
  EXPECT_EQ(mouse_cursor::press_x(), 130);
  EXPECT_EQ(mouse_cursor::press_y(), 140);
  EXPECT_EQ(mouse_cursor::last_click_time(), 5000u);
  EXPECT_EQ(mouse_cursor::last_click_x(), 10);
  EXPECT_EQ(mouse_cursor::last_click_y(), 20);
  EXPECT_TRUE(mouse_cursor::spell_aim());
  EXPECT_EQ(mouse_cursor::local_player_id(), 7);
  mouse_cursor::clear_selection();
  EXPECT_EQ(mouse_cursor::selected_type(), 0);
  EXPECT_EQ(mouse_cursor::selected_id(), 0);
  EXPECT_EQ(mouse_cursor::grab_dx(), 0);
  EXPECT_EQ(mouse_cursor::grab_dy(), 0);
  // clear_selection is checked on the four held-object fields; the press state, last click and
  // spell aim are checked after the full reset.
  mouse_cursor::reset();
  EXPECT_EQ(mouse_cursor::press_state(), 0);
  EXPECT_EQ(mouse_cursor::last_click_time(), 0u);
  EXPECT_FALSE(mouse_cursor::spell_aim());
}

// Both limits are strict, and distance is judged per axis in either direction. A last time of 0
// means there was no click: that row is at the same point and 200 ms apart, so nothing but the
// zero rule can reject it.
TEST_F(MouseCursorTest, DoubleClickNeedsUnder300MsAndUnder5PixelsOnBothAxes) {
  struct Row {
    std::uint32_t last_time;
    int x, y;
    std::uint32_t time;
    bool expected;
  };
  const Row rows[] = {
      {5000, 104, 104, 5299, true},   // 299 ms, 4 px
      {5000, 96, 96, 5299, true},     // 4 px the other way
      {5000, 100, 100, 5300, false},  // 300 ms
      {5000, 105, 100, 5010, false},  // 5 px across
      {5000, 100, 95, 5010, false},   // 5 px down
      {0xFFFFFF00u, 100, 100, 0x10u, true},  // across the clock's wrap: 272 ms
      {0, 100, 100, 200, false},              // no last click
  };
  for (const Row& r : rows) {
    // Stored anew for every row, so no row depends on the result of the one before.
    mouse_cursor::set_last_click(100, 100, r.last_time);
    EXPECT_EQ(mouse_cursor::is_double_click(r.x, r.y, r.time), r.expected)
        << r.x << "," << r.y << " at " << r.time;
  }
  mouse_cursor::set_last_click(100, 100, 5000);
  mouse_cursor::forget_last_click();
  // The same point and times as the first row, which counts as a double click, so the false here
  // is due to forget_last_click.
  EXPECT_FALSE(mouse_cursor::is_double_click(104, 104, 5299));
}

}  // namespace
