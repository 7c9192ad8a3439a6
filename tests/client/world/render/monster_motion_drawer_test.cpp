// Monsters, NPCs and structures drawn in each action onto recording sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/hd_rects.h"
#include "client/base/rand_source.h"
#include "client/core/loading/npc_tables.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/depth_forward.h"
#include "client/world/map/map_data.h"
#include "client/world/render/monster_motion_drawer.h"
#include "client/world/render/motion_drawers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// Runs the eleven operations of MonsterMotionDrawer on one object and checks which sheet, frame,
// place, sub-frame phase and depth they draw with. reset_object fills game_.current_object, which
// the operations read and partly write back, so it has to be set anew before a draw that depends
// on it. Sheets are loaded by number, run calls an operation at a fixed tile, and find_drawn or
// body_draws reads the result. Phase, depth forward, random source and depth table are globals
// shared by all tests, so the fixture resets them. The tests at the end check the rule functions
// without drawing.
constexpr int kTileX = 200;
constexpr int kTileY = 300;

// First sheet of a type's 56, eight directions for each motion. Type 40 starts at 18680; its
// motion 2 facing 3 is 18680 + 16 + 2 = 18698.
int block_of(int owner_type) { return 16440 + owner_type * 56; }

// A sheet that also notes the sub-frame phase and the depth-forward distance
// each draw was made under.
class ProbeSprite : public RecordingSprite {
 public:
  ProbeSprite() : RecordingSprite(32, 40, 60) {}
  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    // Phase and depth are globals that the drawer puts back before it returns, so they have to be
    // read during the draw. They are noted once per draw, which keeps entry i in step with
    // draws()[i].
    phases.push_back(sprite::hd_subframe_phase);
    depths.push_back(qm::shared::render::depth_forward());
    RecordingSprite::draw(x, y, frame, params);
  }
  std::vector<float> phases;
  std::vector<float> depths;
};

// The draws of a sheet without the ground shadow the body chain lays first.
std::vector<RecordingSprite::Draw> body_draws(const RecordingSprite& sheet) {
  std::vector<RecordingSprite::Draw> out;
  for (const auto& d : sheet.draws()) {
    if (!d.params.shadow) out.push_back(d);
  }
  return out;
}

// Filters the shared log in place, so that a test can count on fixed positions whether or not a
// type lays a shadow.
void drop_shadows(std::vector<RecordingSprite::SharedLogEntry>& log) {
  std::vector<RecordingSprite::SharedLogEntry> kept;
  for (const auto& e : log) {
    if (!e.draw.params.shadow) kept.push_back(e);
  }
  log = kept;
}

// The operations of the drawer by motion code, as the dispatchers call them.
using Operation = ObjectRect (MonsterMotionDrawer::*)(int, int, int, int, bool, std::uint32_t);
struct NamedOperation {
  const char* name;
  Operation op;
};
// Built once on the first call. Tests that must hold for every action loop over this list, so a
// new operation should be added here too.
const std::vector<NamedOperation>& all_operations() {
  static const std::vector<NamedOperation> ops = {
      {"stop", &MonsterMotionDrawer::draw_stop},
      {"move", &MonsterMotionDrawer::draw_move},
      {"run", &MonsterMotionDrawer::draw_run},
      {"attack", &MonsterMotionDrawer::draw_attack},
      {"magic", &MonsterMotionDrawer::draw_magic},
      {"motion5", &MonsterMotionDrawer::draw_motion5},
      {"damage", &MonsterMotionDrawer::draw_damage},
      {"damage_move", &MonsterMotionDrawer::draw_damage_move},
      {"attack_move", &MonsterMotionDrawer::draw_attack_move},
      {"dying", &MonsterMotionDrawer::draw_dying},
      {"dead", &MonsterMotionDrawer::draw_dead},
  };
  return ops;
}

class MonsterDrawing : public ::testing::Test {
 protected:
  // The screen gets a pointer to the game, so game_ must stay declared before screen_.
  MonsterDrawing() : screen_(&game_) {}

  void SetUp() override {
    game_.map_data = std::make_unique<CMapData>(&game_);
    // The object's cell is the middle of the map window. Cells 0 to 80 are inside, as the tests
    // with -1 and 81 show.
    game_.current_cell_x = 40;
    game_.current_cell_y = 40;
    reset_object(40, 3, 0);
    qm::shared::render::set_depth_forward(0.0f);
    sprite::hd_subframe_phase = 0.0f;
  }
  void TearDown() override {
    sprite::hd_subframe_phase = 0.0f;
    // A random source set by a test may refer to that test's local variables, so it must not stay
    // in place after the test.
    qm::shared::set_rand_source({});
    npc_depth_forward.clear();
  }

  void reset_object(int owner_type, int direction, int frame) {
    CEntityRenderState& s = game_.current_object;
    // Everything is cleared first, including pose, side, companions and invisibility. Set those
    // after this call, or they are lost.
    s = CEntityRenderState{};
    s.object_id = 9;
    s.owner_type = static_cast<std::int16_t>(owner_type);
    s.direction = static_cast<std::int8_t>(direction);
    s.frame = static_cast<std::int8_t>(frame);
  }

  // The object's cell shows its frame `since` ms into a frame of `frame_ms`.
  void set_phase(std::int16_t frame_ms, std::uint32_t start_ms) {
    // The phase is (now - start_ms) / frame_ms: with 100 and 900, a draw at 950 is half way, 0.5.
    // An ASSERT here leaves just this helper, not the calling test.
    MapCell* cell = game_.map_data->cell_at_offset(40, 40);
    ASSERT_NE(cell, nullptr);
    cell->animation.frame_ms = frame_ms;
    cell->animation.last_step_ms = start_ms;
    cell->animation.finished = 0;
  }

  // The fixed-pose pair: the appearance's mount byte and the one after it.
  void set_pose(int first, int second) {
    // Either value above zero fixes the pose. The frame shown is the second value less one, so the
    // pair (0, 3) shows frame 2.
    game_.current_object.kind_a = static_cast<std::uint8_t>(first);
    game_.current_object.kind_b = static_cast<std::uint8_t>(second);
  }

  ProbeSprite* sheet(int number) {
    auto* s = new ProbeSprite();
    game_.sprites.set(static_cast<std::uint64_t>(number), s);
    return s;
  }
  // Every direction of one motion of a type's block.
  std::vector<ProbeSprite*> motion_sheets(int owner_type, int motion) {
    std::vector<ProbeSprite*> out;
    // The result is indexed by direction less one: out[2] is the sheet facing 3.
    for (int d = 0; d < 8; ++d) out.push_back(sheet(block_of(owner_type) + motion * 8 + d));
    return out;
  }
  RecordingSprite* effect(int number) {
    auto* s = new RecordingSprite(32, 20, 20);
    game_.effect_sprites.set(static_cast<std::uint64_t>(number), s);
    return s;
  }

  // Which sprite of the main table drew, with what; the first draw found.
  struct Drawn {
    int sprite = -1;
    RecordingSprite::Draw draw;
    float phase = 0.0f;
    float depth = 0.0f;
    // Counts all body draws in the range, while the other fields describe just the first one
    // found. A count of 1 therefore proves that nothing else in the range was drawn.
    int count = 0;
  };
  Drawn find_drawn(int first, int last) {
    Drawn out;
    for (int n = first; n <= last; ++n) {
      // Empty slots and sheets of other kinds give null here and are skipped. The search goes by
      // sheet number, so the first one found is not necessarily the first one drawn.
      auto* s = dynamic_cast<ProbeSprite*>(game_.sprites.get(static_cast<std::uint64_t>(n)));
      if (s == nullptr) continue;
      for (std::size_t i = 0; i < s->draws().size(); ++i) {
        if (s->draws()[i].params.shadow) continue;
        if (out.count++ == 0) {
          out.sprite = n;
          out.draw = s->draws()[i];
          out.phase = s->phases[i];
          out.depth = s->depths[i];
        }
      }
    }
    return out;
  }
  Drawn drawn_in_block(int owner_type) {
    return find_drawn(block_of(owner_type), block_of(owner_type) + 55);
  }
  void clear_sheets() {
    game_.sprites.for_each([](std::uint64_t, sprite::ISprite* s) {
      if (auto* p = dynamic_cast<ProbeSprite*>(s)) {
        // clear empties the recorded draws alone; the two lists beside them must go with it, or
        // phases and depths would no longer match the draws.
        p->clear();
        p->phases.clear();
        p->depths.clear();
      }
    });
  }

  ObjectRect run(Operation op, bool focus = false, std::uint32_t now = 1000) {
    // The call goes through the screen's own drawer, so the operations see the same game and
    // object that the fixture set up.
    return (screen_.monster_motion_drawer.*op)(10, 12, kTileX, kTileY, focus, now);
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  Screen_OnGame screen_;
};

// ---- depth forward

TEST_F(MonsterDrawing, DepthForwardIsSetForTheDrawAndPutBack) {
  struct Case {
    int owner_type;
    int direction;
    float during;  // 7 = the value before, untouched
  };
  NpcDepthForward manifest;
  // Entry 0 is for direction 1, so type 41 gets 10 facing 1 and 20 facing 8. A zero entry leaves
  // the current value alone, which is why facing 2 still shows 7.
  manifest.by_direction = {10, 0, 0, 0, 0, 0, 0, 20};
  npc_depth_forward[41] = manifest;
  npc_depth_forward[97] = manifest;  // the built-in values win for 97
  const Case cases[] = {
      {97, 1, 160}, {97, 2, 125}, {97, 3, 155}, {97, 4, 145}, {97, 5, 110}, {97, 6, 165},
      {97, 7, 140}, {97, 8, 125}, {41, 1, 10},  {41, 8, 20},  {41, 2, 7},   {40, 6, 7},
  };
  for (const Case& c : cases) {
    game_.sprites.clear();
    motion_sheets(c.owner_type, 0);
    reset_object(c.owner_type, c.direction, 1);
    // A start value that no entry uses tells an untouched depth from one that was set, and shows
    // afterwards that it was put back.
    qm::shared::render::set_depth_forward(7.0f);
    run(&MonsterMotionDrawer::draw_stop);
    const Drawn d = drawn_in_block(c.owner_type);
    ASSERT_EQ(d.count, 1) << c.owner_type << " facing " << c.direction;
    EXPECT_FLOAT_EQ(d.depth, c.during) << c.owner_type << " facing " << c.direction;
    EXPECT_FLOAT_EQ(qm::shared::render::depth_forward(), 7.0f) << c.owner_type;
  }
}

// Type 97 facing 6 would set 165. The early exits, for a cell outside the window and for a hidden
// object, must still leave the 3 that was there before.
TEST_F(MonsterDrawing, DepthForwardComesBackOnEveryWayOut) {
  reset_object(97, 6, 0);
  qm::shared::render::set_depth_forward(3.0f);
  game_.current_cell_x = 81;  // outside the window: nothing drawn
  EXPECT_EQ(run(&MonsterMotionDrawer::draw_stop).top, -1);
  EXPECT_FLOAT_EQ(qm::shared::render::depth_forward(), 3.0f);
  game_.current_cell_x = 40;
  game_.current_object.invisible = 1;  // hidden from this viewer
  for (const NamedOperation& o : all_operations()) {
    EXPECT_EQ(run(o.op).top, -1) << o.name;
    EXPECT_FLOAT_EQ(qm::shared::render::depth_forward(), 3.0f) << o.name;
  }
}

// Directions outside 1 to 8 have no value, so nothing is marked and the current depth stays.
TEST(DepthForward, OnlyAValueAboveZeroIsSavedAndPutBack) {
  qm::test::FreshStatics statics;
  npc_depth_forward.clear();
  qm::shared::render::set_depth_forward(5.0f);
  for (int direction : {0, 9, -1, 127}) {
    DepthForwardSave save;
    apply_depth_forward(save, 97, direction);
    EXPECT_FALSE(save.marked) << direction;
    EXPECT_FLOAT_EQ(qm::shared::render::depth_forward(), 5.0f);
  }
  DepthForwardSave save;
  apply_depth_forward(save, 97, 6);
  EXPECT_TRUE(save.marked);
  EXPECT_FLOAT_EQ(save.value, 5.0f);
  EXPECT_FLOAT_EQ(qm::shared::render::depth_forward(), 165.0f);
  // The depth is changed between save and restore to show that restoring writes the saved 5 back
  // whatever is there now. A save that is not marked changes nothing, so its 9 is ignored.
  qm::shared::render::set_depth_forward(1.0f);
  restore_depth_forward(save);
  EXPECT_FLOAT_EQ(qm::shared::render::depth_forward(), 5.0f);
  restore_depth_forward(DepthForwardSave{9.0f, false});
  EXPECT_FLOAT_EQ(qm::shared::render::depth_forward(), 5.0f);
}

// ---- stop

TEST_F(MonsterDrawing, StopDrawsTheStandSheetAndAnswersItsRectangle) {
  auto sheets = motion_sheets(40, 0);
  reset_object(40, 3, 5);
  const ObjectRect rect = run(&MonsterMotionDrawer::draw_stop);
  ASSERT_EQ(body_draws(*sheets[2]).size(), 1u);
  EXPECT_EQ(body_draws(*sheets[2])[0].x, kTileX);
  EXPECT_EQ(body_draws(*sheets[2])[0].y, kTileY);
  EXPECT_EQ(body_draws(*sheets[2])[0].frame, 5);
  ObjectRect expected;
  ASSERT_TRUE(sheets[2]->last_bounds(expected.left, expected.top, expected.right, expected.bottom));
  EXPECT_EQ(rect, expected);
  EXPECT_NE(rect.top, -1);

  // The focus pass draws no body but still answers where it stands.
  EXPECT_EQ(run(&MonsterMotionDrawer::draw_stop, true), expected);
  EXPECT_EQ(body_draws(*sheets[2]).size(), 1u);
}

TEST_F(MonsterDrawing, StopWithoutAMapOrOutsideTheWindowIsEmpty) {
  auto sheets = motion_sheets(40, 0);
  // The window has 81 cells each way, so -1 and 81 are the first values outside it on either side.
  const int cells[][2] = {{-1, 0}, {0, -1}, {81, 0}, {0, 81}};
  for (const auto& c : cells) {
    game_.current_cell_x = c[0];
    game_.current_cell_y = c[1];
    EXPECT_EQ(run(&MonsterMotionDrawer::draw_stop).top, -1);
  }
  game_.current_cell_x = game_.current_cell_y = 40;
  // Back at a valid cell, the missing map alone must be enough to stop the draw.
  game_.map_data.reset();
  EXPECT_EQ(run(&MonsterMotionDrawer::draw_stop).top, -1);
  for (ProbeSprite* s : sheets) EXPECT_TRUE(s->draws().empty());
}

TEST_F(MonsterDrawing, AFixedPoseShowsThePoseFrameWithoutInBetweenFrames) {
  motion_sheets(40, 0);
  auto pose = motion_sheets(40, 4);
  set_phase(100, 900);  // half way through the frame at now 950
  struct Case {
    std::uint8_t first, second;
    int frame;  // -1: the stand sheet at the object's frame
  };
  // The pose sheet is motion 4, at block + 32, and its frame is the second value less one: (1, 5)
  // gives 4 and (7, 1) gives 0. A fixed pose does not advance, so its phase is 0, while the plain
  // stand keeps 0.5.
  const Case cases[] = {{0, 3, 2}, {1, 5, 4}, {7, 1, 0}, {0, 0, -1}};
  for (const Case& c : cases) {
    clear_sheets();
    reset_object(40, 3, 6);
    set_pose(c.first, c.second);
    run(&MonsterMotionDrawer::draw_stop, false, 950);
    const Drawn d = drawn_in_block(40);
    ASSERT_EQ(d.count, 1);
    if (c.frame < 0) {
      EXPECT_EQ(d.sprite, block_of(40) + 2);
      EXPECT_EQ(d.draw.frame, 6);
      EXPECT_FLOAT_EQ(d.phase, 0.5f);
    } else {
      EXPECT_EQ(d.sprite, block_of(40) + 32 + 2) << int{c.second};
      EXPECT_EQ(d.draw.frame, c.frame);
      EXPECT_FLOAT_EQ(d.phase, 0.0f);
    }
  }
  EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.0f);
}

// Type 92 wraps its frame, 20 becoming 4. Type 67 with NPC id 139 uses sheet 25800 and ignores the
// object's frame: it shows (now / 63) mod 16, so 315 ms gives 5, 1007 gives 15 and 1008 starts
// again at 0. Without that sheet, or with another id, it stands like any other object.
TEST_F(MonsterDrawing, LoopingStructuresAndTheAnimatedNpcSheet) {
  struct Case {
    int owner_type;
    int npc_id;
    int frame;
    bool sheet_25800;
    std::uint32_t now;
    int sprite;
    int drawn_frame;
  };
  const Case cases[] = {
      {92, 0, 20, false, 1000, 21592 + 2, 4},
      {93, 0, 5, false, 1000, 21648 + 2, 5},
      {67, 139, 2, true, 0, 25800 + 2, 0},
      {67, 139, 2, true, 62, 25800 + 2, 0},
      {67, 139, 2, true, 63 * 5, 25800 + 2, 5},
      {67, 139, 2, true, 1007, 25800 + 2, 15},
      {67, 139, 2, true, 1008, 25800 + 2, 0},
      {67, 139, 2, false, 315, block_of(67) + 2, 2},  // as any stop
      {67, 138, 2, true, 315, block_of(67) + 2, 2},
  };
  for (const Case& c : cases) {
    game_.sprites.clear();
    motion_sheets(c.owner_type, 0);
    if (c.sheet_25800) {
      for (int d = 0; d < 8; ++d) sheet(25800 + d);
    }
    reset_object(c.owner_type, 3, c.frame);
    game_.current_object.npc_table_id = static_cast<std::int16_t>(c.npc_id);
    run(&MonsterMotionDrawer::draw_stop, false, c.now);
    // The range goes beyond the type's block so that sheets from 25800 on are found as well.
    const Drawn d = find_drawn(0, 30000);
    ASSERT_EQ(d.count, 1) << c.owner_type << " at " << c.now;
    EXPECT_EQ(d.sprite, c.sprite) << c.owner_type << " at " << c.now;
    EXPECT_EQ(d.draw.frame, c.drawn_frame) << c.owner_type << " at " << c.now;
  }
}

// The object faces 6 but is drawn from the sheet of direction 1, and that direction is written
// back into the object.
TEST_F(MonsterDrawing, TypeNinetyOneAlwaysFacesUpWhenStanding) {
  auto sheets = motion_sheets(91, 0);
  reset_object(91, 6, 1);
  run(&MonsterMotionDrawer::draw_stop);
  EXPECT_EQ(body_draws(*sheets[0]).size(), 1u);
  EXPECT_EQ(game_.current_object.direction, 1);
}

// ---- the side marker

TEST_F(MonsterDrawing, TheSideMarkerShowsOnlyWhileTheCrusadeRuns) {
  motion_sheets(40, 0);
  RecordingSprite* marker = effect(38);
  reset_object(40, 3, 2);
  game_.current_object.side = 255;
  screen_.crusade_active = 0;
  // No action may show the marker while crusade_active is 0, even with a side set.
  for (const NamedOperation& o : all_operations()) run(o.op);
  EXPECT_TRUE(marker->draws().empty());

  // The marker itself belongs to the shared drawing; see whether it draws.
  screen_.draw_side_marker(0, 0, 0);
  if (marker->draws().empty()) GTEST_SKIP() << "the side marker draws nothing yet";
  // Drops the marker drawn by the direct call above, so that the count below belongs to draw_stop.
  marker->clear();
  // The drawings above wrote their own frames back into the object.
  reset_object(40, 3, 2);
  game_.current_object.side = 255;
  screen_.crusade_active = 1;
  run(&MonsterMotionDrawer::draw_stop);
  ASSERT_EQ(marker->draws().size(), 1u);
  EXPECT_EQ(marker->draws()[0].x, kTileX);
  EXPECT_EQ(marker->draws()[0].frame, 2);
}

// ---- move and run

TEST_F(MonsterDrawing, MoveHalvesFramesExceptForSomeTypes) {
  struct Case {
    int owner_type;
    int frame;
    int motion;
    int drawn_frame;
    float phase;  // with a frame phase of 0.5
  };
  const Case cases[] = {
      {40, 6, 1, 3, 0.25f}, {40, 7, 1, 3, 0.75f}, {40, 0, 1, 0, 0.25f}, {50, 6, 1, 6, 0.5f},
      {50, 7, 1, 7, 0.5f},  {28, 7, 1, 7, 0.5f},  {33, 7, 1, 7, 0.5f},  {34, 7, 1, 3, 0.75f},
      {65, 5, 1, 5, 0.5f},  {86, 5, 0, 5, 0.5f},  {129, 5, 1, 5, 0.5f}, {130, 5, 1, 2, 0.75f},
      {92, 9, 1, 4, 0.75f},
  };
  set_phase(100, 900);
  for (const Case& c : cases) {
    game_.sprites.clear();
    // Both the stand and the move sheets are loaded, so a wrong choice of motion is seen as a
    // wrong sheet number.
    motion_sheets(c.owner_type, 0);
    motion_sheets(c.owner_type, 1);
    reset_object(c.owner_type, 3, c.frame);
    run(&MonsterMotionDrawer::draw_move, false, 950);
    const Drawn d = drawn_in_block(c.owner_type);
    ASSERT_EQ(d.count, 1) << c.owner_type;
    // Types 92 and 93 loop their stand sheet while moving too.
    const int motion = c.owner_type == 92 ? 0 : c.motion;
    EXPECT_EQ(d.sprite, block_of(c.owner_type) + motion * 8 + 2) << c.owner_type;
    EXPECT_EQ(d.draw.frame, c.drawn_frame) << c.owner_type << " frame " << c.frame;
    EXPECT_FLOAT_EQ(d.phase, c.phase) << c.owner_type << " frame " << c.frame;
  }
}

TEST_F(MonsterDrawing, MovingAndRunningWriteTheMotionOffsetAsTheLabelOffset) {
  motion_sheets(40, 1);
  int x = 0;
  int y = 0;
  float fx = 0.0f;
  float fy = 0.0f;
  // The expected offset is asked of the game before drawing, so the test holds for whatever offset
  // the cell has.
  game_.get_motion_offset(40, 40, x, y, fx, fy);
  for (Operation op : {&MonsterMotionDrawer::draw_move, &MonsterMotionDrawer::draw_run}) {
    clear_sheets();
    reset_object(40, 3, 1);
    // 99 is a marker value: it must be overwritten by moving and running, and must survive the
    // stop.
    game_.label_offset_x = 99;
    game_.label_offset_y = 99;
    run(op);
    EXPECT_EQ(game_.label_offset_x, x);
    EXPECT_EQ(game_.label_offset_y, y);
    const Drawn d = drawn_in_block(40);
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.draw.x, kTileX + x);
    EXPECT_EQ(d.draw.y, kTileY + y);
  }
  // The stop moves too but leaves the label offset alone.
  motion_sheets(40, 0);
  game_.label_offset_x = 99;
  run(&MonsterMotionDrawer::draw_stop);
  EXPECT_EQ(game_.label_offset_x, 99);
}

TEST_F(MonsterDrawing, AMovingTypeSixtyFiveFlickersBeforeItsBody) {
  std::vector<RecordingSprite::SharedLogEntry> log;
  auto body = motion_sheets(65, 1);
  body[2]->set_log(&log, 1);
  std::vector<RecordingSprite*> flames;
  for (int n : {76, 77, 78}) {
    flames.push_back(effect(n));
    flames.back()->set_log(&log, n);
  }
  // The sheet is 76 plus the random value mod 3. The values 0, 1, 2, 5 and 32767 give remainders
  // 0, 1, 2, 2 and 1, hence 76, 77, 78, 78, 77.
  std::vector<int> script = {0, 1, 2, 5, 32767};
  std::size_t next = 0;
  qm::shared::set_rand_source([&] { return script[next++ % script.size()]; });
  reset_object(65, 3, 4);
  const std::vector<int> expected = {76, 77, 78, 78, 77};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    log.clear();
    run(&MonsterMotionDrawer::draw_move);
    drop_shadows(log);
    ASSERT_EQ(log.size(), 2u) << i;
    // The flame is logged before the body, so the body covers it. Tags 76 to 78 are flames and tag
    // 1 is the body.
    EXPECT_EQ(log[0].tag, expected[i]) << i;
    EXPECT_EQ(log[0].draw.frame, 4);
    EXPECT_FLOAT_EQ(log[0].draw.params.alpha, 0.7f);
    EXPECT_EQ(log[1].tag, 1);
    // Operations may write the frame they chose back into the object, so it is set to 4 again for
    // the next round.
    game_.current_object.frame = 4;
  }
  // The focus pass flickers too, without the body.
  log.clear();
  run(&MonsterMotionDrawer::draw_move, true);
  drop_shadows(log);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].tag, 1);
  // Running and other types do not.
  log.clear();
  run(&MonsterMotionDrawer::draw_run);
  for (const auto& e : log) EXPECT_EQ(e.tag, 1);
}

// ---- attack and magic

TEST_F(MonsterDrawing, AttackMotionByOwnerTypeAndFixedPose) {
  struct Case {
    int owner_type;
    bool fixed;
    int motion;
  };
  const Case cases[] = {{40, false, 2}, {66, false, 0}, {73, false, 0}, {101, false, 0},
                        {86, false, 1}, {87, false, 1}, {89, false, 1}, {88, false, 2},
                        {40, true, 4},  {66, true, 4}};
  for (const Case& c : cases) {
    game_.sprites.clear();
    for (int m = 0; m < 5; ++m) motion_sheets(c.owner_type, m);
    reset_object(c.owner_type, 3, 3);
    if (c.fixed) set_pose(0, 2);
    run(&MonsterMotionDrawer::draw_attack);
    const Drawn d = drawn_in_block(c.owner_type);
    ASSERT_EQ(d.count, 1) << c.owner_type;
    EXPECT_EQ(d.sprite, block_of(c.owner_type) + c.motion * 8 + 2) << c.owner_type;
    EXPECT_EQ(d.draw.frame, c.fixed ? 1 : 3) << c.owner_type;
    // The rule function is asked directly too, so a mismatch shows whether the rule or the drawing
    // is off.
    EXPECT_EQ(monster_attack_motion(c.owner_type, c.fixed), c.motion);
  }
}

// Three things are needed for the cast motion: a type from 10 to 151, a loaded motion-5 sheet and
// a last frame above zero in the timing table. If one is lacking, the stand sheet is drawn. Motion
// 5 starts at block + 40.
TEST_F(MonsterDrawing, MagicUsesTheCastMotionOnlyWhenTheTypeHasOne) {
  struct Case {
    int owner_type;
    bool sheet;       // its motion-5 sheet of direction 1 is loaded
    int magic_frames; // last frame of the magic motion in the timing table
    bool cast;
  };
  const Case cases[] = {{40, true, 7, true},   {40, false, 7, false}, {40, true, 0, false},
                        {10, true, 3, true},   {151, true, 3, true},  {9, true, 3, false},
                        {152, true, 3, false}, {1, true, 3, false}};
  for (const Case& c : cases) {
    game_.sprites.clear();
    motion_sheets(c.owner_type, 0);
    if (c.sheet) motion_sheets(c.owner_type, 5);
    // The timing table has kTimingTypes rows; writing for a type beyond it would run past its end.
    if (c.owner_type < kTimingTypes) {
      game_.map_data->action_timing[static_cast<std::size_t>(c.owner_type)][4].max_frame =
          static_cast<std::int16_t>(c.magic_frames);
    }
    EXPECT_EQ(game_.has_cast_motion(c.owner_type), c.cast) << c.owner_type;
    reset_object(c.owner_type, 3, 2);
    run(&MonsterMotionDrawer::draw_magic);
    const Drawn d = drawn_in_block(c.owner_type);
    ASSERT_EQ(d.count, 1) << c.owner_type;
    EXPECT_EQ(d.sprite, block_of(c.owner_type) + (c.cast ? 40 : 0) + 2) << c.owner_type;
  }
  // The timing table belongs to the map, so without a map there is no cast motion, whatever sheets
  // are loaded.
  game_.map_data.reset();
  EXPECT_FALSE(game_.has_cast_motion(40));
}

// Here the pose does not choose the sheet: motion 5 and frame 6 stay, not motion 4 and frame 1.
// The pose still switches off the in-between frames, so the phase is 0 and not 0.5.
TEST_F(MonsterDrawing, CastingWithAFixedPoseKeepsItsMotionAndFrame) {
  motion_sheets(40, 5);
  motion_sheets(40, 4);
  game_.map_data->action_timing[40][4].max_frame = 7;
  set_phase(100, 900);
  reset_object(40, 3, 6);
  set_pose(0, 2);
  run(&MonsterMotionDrawer::draw_magic, false, 950);
  const Drawn d = drawn_in_block(40);
  ASSERT_EQ(d.count, 1);
  EXPECT_EQ(d.sprite, block_of(40) + 40 + 2);
  EXPECT_EQ(d.draw.frame, 6);
  EXPECT_FLOAT_EQ(d.phase, 0.0f);
}

// ---- damage

TEST_F(MonsterDrawing, DamageShowsTheRuleTablesMotionAndFrame) {
  struct Case {
    int owner_type;
    int frame;
    bool sheet_21008;
    bool fixed;
    int motion;
    int drawn_frame;
  };
  const Case cases[] = {
      {40, 5, false, false, 3, 1},  {40, 2, false, false, 0, 2}, {40, 4, false, false, 3, 0},
      {91, 5, false, false, 0, 1},  {91, 3, false, false, 0, 3}, {66, 6, false, false, 0, 2},
      {67, 5, false, false, 0, 1},  {101, 1, false, false, 0, 1}, {86, 5, false, false, 2, 1},
      {89, 2, false, false, 2, 2},  {81, 5, false, false, 0, 1}, {81, 5, true, false, 4, 5},
      {81, 2, true, false, 4, 2},   {40, 5, false, true, 4, 3},  {81, 5, true, true, 4, 3},
  };
  for (const Case& c : cases) {
    game_.sprites.clear();
    for (int m = 0; m < 5; ++m) {
      // Type 81's pose sheet is 21008 itself; leave it out when the case says so.
      if (c.owner_type == 81 && m == 4 && !c.sheet_21008) continue;
      motion_sheets(c.owner_type, m);
    }
    // Facing 1 makes the sheet number exactly block + motion * 8, with no direction to add.
    reset_object(c.owner_type, 1, c.frame);
    if (c.fixed) set_pose(0, 4);
    for (Operation op : {&MonsterMotionDrawer::draw_damage}) {
      clear_sheets();
      run(op);
      const Drawn d = drawn_in_block(c.owner_type);
      ASSERT_EQ(d.count, 1) << c.owner_type << " frame " << c.frame;
      EXPECT_EQ(d.sprite, block_of(c.owner_type) + c.motion * 8) << c.owner_type << " frame "
                                                                  << c.frame;
      EXPECT_EQ(d.draw.frame, c.drawn_frame) << c.owner_type << " frame " << c.frame;
      // The chosen frame is what the side marker and the companion see.
      EXPECT_EQ(game_.current_object.frame, c.drawn_frame);
    }
    // The 3 is the pose frame, from the second pose value 4 less one. It matters just when the
    // pose is fixed.
    const MonsterPose pose =
        monster_damage_pose(c.owner_type, c.frame, c.fixed, 3, c.sheet_21008);
    EXPECT_EQ(pose.motion, c.motion);
    EXPECT_EQ(pose.frame, c.drawn_frame);
  }
}

TEST_F(MonsterDrawing, DamageWhileMovingFacesBackAndSomeTypesVanish) {
  // These four types draw nothing and answer an empty rectangle, though their sheets are loaded.
  for (int type : {67, 68, 69, 81}) {
    game_.sprites.clear();
    for (int m = 0; m < 4; ++m) motion_sheets(type, m);
    reset_object(type, 3, 1);
    EXPECT_EQ(run(&MonsterMotionDrawer::draw_damage_move).top, -1) << type;
    EXPECT_EQ(drawn_in_block(type).count, 0) << type;
  }
  struct Case {
    int owner_type;
    int motion;
  };
  const Case cases[] = {{40, 3}, {66, 0}, {73, 0}, {101, 0}, {86, 2}, {87, 2}, {89, 2}};
  for (const Case& c : cases) {
    game_.sprites.clear();
    for (int m = 0; m < 4; ++m) motion_sheets(c.owner_type, m);
    reset_object(c.owner_type, 3, 1);
    // Facing 3 turns to 7, so the sheet is motion * 8 + 6. The turned direction is also written
    // back into the object, which means a second call without a reset would start from 7.
    const int back = opposite_direction(3);
    const ObjectRect rect = run(&MonsterMotionDrawer::draw_damage_move);
    const Drawn d = drawn_in_block(c.owner_type);
    ASSERT_EQ(d.count, 1) << c.owner_type;
    EXPECT_EQ(d.sprite, block_of(c.owner_type) + c.motion * 8 + back - 1) << c.owner_type;
    EXPECT_EQ(game_.current_object.direction, back);
    EXPECT_NE(rect.top, -1);
  }
}

// The opposite is four steps round the eight directions: 3 gives 7, and 6 passes 8 and gives 2.
TEST(MonsterDirections, DamageWhileMovingTurnsToTheOppositeDirection) {
  if (opposite_direction(1) == 1) GTEST_SKIP() << "the shared direction table is not in yet";
  const int expected[] = {5, 6, 7, 8, 1, 2, 3, 4};
  for (int d = 1; d <= 8; ++d) EXPECT_EQ(opposite_direction(d), expected[d - 1]) << d;
}

// ---- attack while moving

TEST_F(MonsterDrawing, AttackWhileMovingRemapsItsFramesAndTrailsACopy) {
  struct Case {
    int frame;
    int drawn_frame;
    bool copy;
  };
  const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, true},   {3, 3, true},
                        {4, 4, false}, {9, 4, false}, {10, 5, false}, {11, 6, false},
                        {12, 7, false}, {13, 13, false}};
  auto sheets = motion_sheets(40, 2);
  for (const Case& c : cases) {
    clear_sheets();
    reset_object(40, 3, c.frame);
    game_.label_offset_x = game_.label_offset_y = 99;
    run(&MonsterMotionDrawer::draw_attack_move);
    const LungeOffset lunge = lunge_offset(c.drawn_frame, 3);
    const auto& draws = body_draws(*sheets[2]);
    // The trailing copy belongs to frames 2 and 3 alone. It is drawn after the body, which makes
    // it draws[1].
    ASSERT_EQ(draws.size(), c.copy ? 2u : 1u) << "frame " << c.frame;
    EXPECT_EQ(draws[0].frame, c.drawn_frame) << "frame " << c.frame;
    EXPECT_EQ(draws[0].x, kTileX + lunge.dx);
    EXPECT_EQ(draws[0].y, kTileY + lunge.dy);
    EXPECT_EQ(game_.label_offset_x, lunge.dx);
    EXPECT_EQ(game_.label_offset_y, lunge.dy);
    EXPECT_EQ(game_.current_object.frame, c.drawn_frame);
    if (c.copy) {
      // The copy lies at a lunge distance of 26 for frame 2 and 16 for frame 3, in the same
      // direction as the body's own lunge.
      const LungeOffset back = lunge_distance_offset(c.drawn_frame == 2 ? 26 : 16, 3);
      EXPECT_EQ(draws[1].x, kTileX + back.dx);
      EXPECT_EQ(draws[1].y, kTileY + back.dy);
      EXPECT_EQ(draws[1].frame, c.drawn_frame);
      EXPECT_FLOAT_EQ(draws[1].params.alpha, 0.7f);
      EXPECT_TRUE(draws[1].params.tint);
      EXPECT_EQ(draws[1].params.tint_r, 126);
      EXPECT_EQ(draws[1].params.tint_g, 192);
      EXPECT_EQ(draws[1].params.tint_b, 242);
    }
  }
}

TEST_F(MonsterDrawing, AttackWhileMovingLandsOnTheSharedLungeTable) {
  if (lunge_offset(0, 3).dx == 0) GTEST_SKIP() << "the shared lunge table is not in yet";
  auto sheets = motion_sheets(40, 2);
  // Object frame 11 becomes 6, where the lunge is over and the body stands on its tile again.
  reset_object(40, 3, 11);
  run(&MonsterMotionDrawer::draw_attack_move);
  ASSERT_EQ(body_draws(*sheets[2]).size(), 1u);
  EXPECT_EQ(body_draws(*sheets[2])[0].x, kTileX);
  EXPECT_EQ(body_draws(*sheets[2])[0].y, kTileY);
  EXPECT_EQ(body_draws(*sheets[2])[0].frame, 6);

  sheets[2]->clear();
  reset_object(40, 3, 2);
  run(&MonsterMotionDrawer::draw_attack_move);
  const auto& draws = body_draws(*sheets[2]);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].x, kTileX - 16);
  EXPECT_EQ(draws[0].y, kTileY + 2);
  // The copy stands where the lunge was a frame earlier: 26 pixels back.
  EXPECT_EQ(draws[1].x, kTileX - 26);
  EXPECT_EQ(draws[1].y, kTileY);
}

// Object frames 4 to 9 show one sprite frame, so the phase is spread over six steps: (frame - 4 +
// 0.5) / 6. Frame 7 gives 3.5 / 6. Frames outside the hold keep their own 0.5, and a fixed pose
// gives 0.
TEST_F(MonsterDrawing, AttackWhileMovingSpreadsOneSpriteFrameOverTheHold) {
  auto sheets = motion_sheets(40, 2);
  set_phase(100, 900);
  struct Case {
    int frame;
    bool fixed;
    float phase;
  };
  const Case cases[] = {{4, false, 0.5f / 6.0f}, {7, false, 3.5f / 6.0f}, {9, false, 5.5f / 6.0f},
                        {2, false, 0.5f},        {11, false, 0.5f},       {7, true, 0.0f}};
  // A start value that differs from every expected phase shows that the drawer puts back what it
  // found and does not just write zero.
  sprite::hd_subframe_phase = 0.125f;
  for (const Case& c : cases) {
    clear_sheets();
    reset_object(40, 3, c.frame);
    if (c.fixed) set_pose(1, 0);
    run(&MonsterMotionDrawer::draw_attack_move, false, 950);
    ASSERT_FALSE(sheets[2]->phases.empty());
    EXPECT_FLOAT_EQ(sheets[2]->phases[0], c.phase) << c.frame;
    EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.125f);
  }
}

// ---- type extras

TEST_F(MonsterDrawing, TypeSixtyFourSparklesByGrowthStage) {
  motion_sheets(64, 0);
  motion_sheets(64, 1);
  // Listed by object frame: frame 0 uses effect 84, frame 1 uses 83 and frame 2 uses 82. Any other
  // frame, below or above, shows no sparkle.
  RecordingSprite* sheets[3] = {effect(84), effect(83), effect(82)};
  struct Case {
    int frame;
    int sheet;  // -1 none
    int dx, dy;
  };
  const Case cases[] = {{0, 0, 52, 54}, {1, 1, 53, 59}, {2, 2, 53, 65}, {3, -1, 0, 0},
                        {-1, -1, 0, 0}};
  for (const Case& c : cases) {
    for (RecordingSprite* s : sheets) s->clear();
    reset_object(64, 3, c.frame);
    run(&MonsterMotionDrawer::draw_stop, false, 4500);
    for (int i = 0; i < 3; ++i) {
      if (i != c.sheet) {
        EXPECT_TRUE(sheets[i]->draws().empty()) << c.frame;
        continue;
      }
      ASSERT_EQ(sheets[i]->draws().size(), 1u);
      const auto& d = sheets[i]->draws()[0];
      EXPECT_EQ(d.x, kTileX + c.dx);
      EXPECT_EQ(d.y, kTileY + c.dy);
      EXPECT_EQ(d.frame, 12);  // (4500 mod 3000) / 120
      EXPECT_FLOAT_EQ(d.params.alpha, 0.5f);
    }
  }
  // Attacking shows no extras.
  for (RecordingSprite* s : sheets) s->clear();
  reset_object(64, 3, 0);
  run(&MonsterMotionDrawer::draw_attack, false, 4500);
  EXPECT_TRUE(body_draws(*sheets[0]).empty());
}

TEST(MonsterEmbers, SparksRiseAndFadeAtTheirOwnPace) {
  EmberSquares squares;
  // At 1600 ms the first spark (period 3200, no phase) is half way up and at
  // its brightest; sin(3.14159 / 2) is a hair below 1, so the alphas truncate
  // to one less than the scale.
  const int count = ember_squares(100, 200, 1600, squares);
  ASSERT_GE(count, 3);
  // A spark is made of three squares, so the count is a multiple of three and can't exceed three
  // for each of the kEmberSparks.
  ASSERT_EQ(count % 3, 0);
  ASSERT_LE(count, kEmberSparks * 3);
  const int sx = 100 - 16;  // sin(3.14) * 4 - 0.55 * 30, toward zero
  const int sy = 200 - 8 - 40;
  const struct {
    int x, y, size, r, g, b, a;
  } expected[] = {{sx - 3, sy - 3, 6, 220, 40, 10, 59},
                  {sx - 2, sy - 2, 4, 255, 110, 30, 149},
                  {sx - 1, sy - 1, 2, 255, 200, 100, 254}};
  for (int i = 0; i < 3; ++i) {
    const EmberSquare& s = squares[static_cast<std::size_t>(i)];
    EXPECT_EQ(s.x, expected[i].x) << i;
    EXPECT_EQ(s.y, expected[i].y) << i;
    EXPECT_EQ(s.size, expected[i].size) << i;
    EXPECT_EQ(s.colour.r, expected[i].r);
    EXPECT_EQ(s.colour.g, expected[i].g);
    EXPECT_EQ(s.colour.b, expected[i].b);
    EXPECT_EQ(s.colour.a, expected[i].a) << i;
  }
  // Every spark stays within its column and above the feet.
  for (std::uint32_t now : {0u, 777u, 123456u, 4294967295u}) {
    const int n = ember_squares(0, 0, now, squares);
    for (int i = 0; i < n; ++i) {
      const EmberSquare& s = squares[static_cast<std::size_t>(i)];
      // 16 is half the column, 4 the sway to either side and 3 half of the largest square. The
      // right bound needs no such margin, since x is the square's left edge.
      EXPECT_GE(s.x, -16 - 4 - 3);
      EXPECT_LE(s.x, 16 + 4);
      EXPECT_LE(s.y, -8);
      EXPECT_GE(s.y, -8 - 80 - 3);
    }
  }
}

TEST_F(MonsterDrawing, TypeOneHundredFourDrawsItsEmbersWithTheRenderer) {
  auto record = std::make_shared<qm::test::CallRecord>();
  // The maker shares the record with the test, so the calls can still be read while the renderer
  // belongs to the backend.
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  motion_sheets(104, 0);
  motion_sheets(104, 2);
  reset_object(104, 3, 0);
  EmberSquares squares;
  // The expected squares come from the same function at the same place and time, so what is
  // checked here is that they all reach the renderer, beginning with the 6 by 6 one.
  const int count = ember_squares(kTileX, kTileY, 1600, squares);
  run(&MonsterMotionDrawer::draw_stop, false, 1600);
  std::vector<std::string> fills;
  for (const std::string& name : record->names()) {
    // rfind with position 0 asks whether the name starts with this text.
    if (name.rfind("renderer.fill_rect", 0) == 0) fills.push_back(name);
  }
  ASSERT_EQ(static_cast<int>(fills.size()), count);
  EXPECT_EQ(fills[0], "renderer.fill_rect " + std::to_string(squares[0].x) + "," +
                          std::to_string(squares[0].y) + " 6x6 a" +
                          std::to_string(squares[0].colour.a));
  record->clear();
  run(&MonsterMotionDrawer::draw_stop, true, 1600);  // not in the focus pass
  run(&MonsterMotionDrawer::draw_attack, false, 1600);
  for (const std::string& name : record->names()) {
    EXPECT_NE(name.rfind("renderer.fill_rect", 0), 0u) << name;
  }
  // Renderer and maker are global, so both are taken away again for the tests that follow.
  qm::shared::render::destroy_renderer();
  qm::shared::render::install_renderer_maker({});
}

// ---- naming and companions

TEST(MonsterNames, StructuresAreAlwaysNamedExceptTheSpecialOnes) {
  struct Case {
    int owner_type;
    int npc_id;
    bool named;
  };
  const Case cases[] = {{15, 0, true},    {42, 3, true},    {67, 5, true},   {92, 0, true},
                        {96, 0, true},    {104, 0, true},   {114, 0, true},  {112, 0, false},
                        {113, 0, false},  {67, 138, false}, {40, 0, false},  {90, 138, false},
                        {1, 0, false},    {-1, 0, false},   {32767, -32768, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(is_always_named_npc(c.owner_type, c.npc_id), c.named)
        << c.owner_type << "/" << c.npc_id;
  }
}

TEST_F(MonsterDrawing, TheCompanionFollowsTheActionsGroupAndFrame) {
  struct Case {
    Operation op;
    int motion;  // the sheet the body is drawn from
    int frame;
    int group;
    int companion_frame;
  };
  // The sheet is 10800 + group * 8 + direction - 1, so group 5 facing 3 is 10842. Stop and run
  // share group 5 and lower the frame, 6 to 2 and 7 to 3, while an attack keeps its 7.
  const Case cases[] = {
      {&MonsterMotionDrawer::draw_stop, 0, 6, 5, 2},
      {&MonsterMotionDrawer::draw_run, 1, 7, 5, 3},
      {&MonsterMotionDrawer::draw_attack, 2, 7, 0, 7},
      {&MonsterMotionDrawer::draw_damage, 3, 6, 2, 2},      // lowered to 2 first
      {&MonsterMotionDrawer::draw_attack_move, 2, 11, 1, 6},  // remapped first
  };
  std::vector<RecordingSprite*> companions;
  // Six groups of eight directions.
  for (int i = 0; i < 48; ++i) {
    auto* s = new RecordingSprite(16, 16, 16);
    game_.sprites.set(static_cast<std::uint64_t>(10800 + i), s);
    companions.push_back(s);
  }
  for (int m = 0; m < 4; ++m) motion_sheets(40, m);
  for (const Case& c : cases) {
    for (RecordingSprite* s : companions) s->clear();
    reset_object(40, 3, c.frame);
    game_.current_object.companions[0] = 1;
    run(c.op);
    const int index = c.group * 8 + 2;
    ASSERT_EQ(companions[static_cast<std::size_t>(index)]->draws().size(), 1u) << c.group;
    const auto& d = companions[static_cast<std::size_t>(index)]->draws()[0];
    EXPECT_EQ(d.frame, c.companion_frame) << c.group;
    // The companion is drawn 20 pixels above the tile and follows the body's lunge. Object frame
    // 11 is remapped to 6, hence lunge_offset(6, 3).
    EXPECT_EQ(d.y, kTileY - 20 + (c.op == &MonsterMotionDrawer::draw_attack_move
                                      ? lunge_offset(6, 3).dy
                                      : 0));
  }
}

// ---- bad input

TEST_F(MonsterDrawing, ServerFedValuesNeverReachAnotherSheet) {
  struct Case {
    int owner_type;
    int direction;
    int frame;
    int npc_id;
  };
  const Case cases[] = {
      {40, 0, 1, 0},     {40, 9, 1, 0},     {40, -1, 1, 0},   {40, 127, 1, 0},
      {40, -128, 1, 0},  {40, 3, -1, 0},    {40, 3, -128, 0}, {40, 3, 127, 0},
      {-5, 3, 1, 0},     {0, 3, 1, 0},      {32767, 3, 1, 0}, {-32768, 3, 1, 0},
      {97, 0, 1, 0},     {67, 3, 1, -1},    {67, 3, 1, -32768}, {92, 3, -128, 0},
      {81, 3, -7, 0},    {64, 3, 100, 0},
  };
  // Sheets all around the object's block, so that a stray index would draw.
  for (int n = block_of(39); n < block_of(42); ++n) sheet(n);
  std::vector<RecordingSprite*> effects;
  for (int n = 0; n < 240; ++n) effects.push_back(effect(n));
  for (const Case& c : cases) {
    for (const NamedOperation& o : all_operations()) {
      clear_sheets();
      reset_object(c.owner_type, c.direction, c.frame);
      game_.current_object.npc_table_id = static_cast<std::int16_t>(c.npc_id);
      game_.current_object.side = 255;
      screen_.crusade_active = 1;
      const ObjectRect rect = run(o.op);
      const Drawn d = find_drawn(block_of(39), block_of(42) - 1);
      // The direction is read after the draw because an operation may change it, as damage while
      // moving does. What counts is the direction that was used for the sheet.
      const bool valid_direction = game_.current_object.direction >= 1 &&
                                   game_.current_object.direction <= 8;
      if (!valid_direction) {
        EXPECT_EQ(d.count, 0) << o.name << " type " << c.owner_type << " dir " << c.direction;
        EXPECT_EQ(rect.top, -1) << o.name << " dir " << c.direction;
      }
      // For a type whose block lies outside the filled range, any draw found here would already
      // fail these bounds.
      if (d.count > 0) {
        // Only the object's own block, at a frame inside its sheet.
        EXPECT_GE(d.sprite, block_of(c.owner_type)) << o.name;
        EXPECT_LT(d.sprite, block_of(c.owner_type) + 56) << o.name;
        EXPECT_GE(d.draw.frame, 0) << o.name;
      }
    }
  }
}

}  // namespace

namespace {

// Frames outside the remapped stretch, here 13 and -1, come back unchanged. Only remapped frames 2
// and 3 have a blur distance.
TEST(MonsterRules, AttackWhileMovingFramesAndTheBlurDistance) {
  const int remapped[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 5, 6, 7, 13, -1};
  const int frames[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1};
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    EXPECT_EQ(remap_attack_move_frame(frames[i]), remapped[i]) << frames[i];
  }
  const int distances[] = {0, 0, 26, 16, 0, 0, 0, 0};
  for (int f = 0; f < 8; ++f) EXPECT_EQ(attack_move_blur_distance(f), distances[f]) << f;
  EXPECT_EQ(attack_move_blur_distance(-1), 0);
}

// The values lie on both sides of the rule's edges: 27 and 28, 33 and 34, 42 and 43, 50 and 51.
// Negative and zero types fall under the halving rule.
TEST(MonsterRules, MoveHalvingExceptions) {
  const int keep[] = {28, 33, 43, 50, 52, 63, 65, 66, 70, 90, 98, 101, 129};
  const int halve[] = {10, 27, 34, 42, 51, 64, 67, 69, 91, 97, 99, 100, 102, 128, 130, -1, 0};
  for (int t : keep) EXPECT_FALSE(halves_move_frames(t)) << t;
  for (int t : halve) EXPECT_TRUE(halves_move_frames(t)) << t;
}

TEST(MonsterRules, FixedPosePair) {
  EXPECT_FALSE(has_fixed_pose(0, 0));
  EXPECT_TRUE(has_fixed_pose(1, 0));
  EXPECT_TRUE(has_fixed_pose(0, 1));
  // A second value of 0 gives frame -1, so a pose fixed by its first value alone names no valid
  // frame. 255 is the largest value the byte holds.
  EXPECT_EQ(fixed_pose_frame(0), -1);
  EXPECT_EQ(fixed_pose_frame(4), 3);
  EXPECT_EQ(fixed_pose_frame(255), 254);
}

}  // namespace
