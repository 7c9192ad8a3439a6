// The talent tree window in the running game screen: opened through the
// window manager, drawn to a recording renderer, driven by a hand of
// pointer frames and a fake clock; its requests caught where HUD commands
// leave and its sounds read back from the audio manager.
#include "client/windows/talents/dialog_box_talent_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "client/assets/clock.h"
#include "client/media/audio_manager.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/hud_command.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using Tree = DialogBox_TalentTree;

// One captured HUD command. The command number is kept apart from the two 32-bit fields because
// the tests check them separately: a learn request reads 2775, 2, 2.
struct Sent {
  int command;
  std::int32_t action;
  std::int32_t value;
};

// Holds what the talent tree tests share. The window reads its data from game.talent_tree and its
// time from clock, so a test changes those fields, runs a frame and reads the result from the
// window, the recorded texts or sent.
class TalentTree : public qm::test::NpcWindowFixture {
 protected:
  // Hooks, screen layout and sound lists are process-wide, so they are set to a known state before
  // the window opens. The state starts with amounts high enough for the requirements these tests
  // meet; a test that wants a refusal lowers one field.
  TalentTree() {
    qm::shared::set_time_ms_source([this] { return clock; });
    qm::hud::set_hud_command_sink([this](const std::uint8_t* b, std::size_t n) {
      // Messages of another length are dropped, so sent.size() counts only commands of this
      // 27-byte shape.
      if (n != 27) return;
      // The command is little-endian at bytes 4 and 5: 0xD7 and 0x0A give 215 + 2560 = 2775. The
      // two values after it start at odd offsets, so they are copied out rather than read through
      // a cast pointer.
      Sent s{b[4] | b[5] << 8, 0, 0};
      std::memcpy(&s.action, b + 11, 4);
      std::memcpy(&s.value, b + 15, 4);
      sent.push_back(s);
    });
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    AudioManager::instance().clear_sound_requests();
    AudioManager::instance().clear_sound_file_requests();
    TalentState& st = game.talent_tree;
    st.received = 1;
    st.character_level = 400;
    st.gold = 50000000;
    st.majestic = 500;
    st.enemy_kills = 5000;
    st.contribution = 50000;
  }
  // Both hooks hold lambdas that capture this fixture. They must be taken out here, or a later
  // frame would call into a destroyed object.
  ~TalentTree() override {
    qm::hud::set_hud_command_sink(nullptr);
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }

  Tree& tree() { return window<Tree>(Tree::kId); }
  // The frame after enabling has the mouse in the screen corner, outside the centred window, so a
  // test begins with no node hovered.
  void open() {
    dialogs().enable_dialog(Tree::kId, 0, 0, 0, nullptr);
    hover(0, 0);
  }
  const Tree::TalentTreeNodeHit* node(int talent, int level) {
    for (const auto& n : tree().nodes())
      if (n.talent == talent && n.level == level) return &n;
    return nullptr;
  }
  const Tree::TalentTreeButton* button(int code) {
    for (const auto& b : tree().buttons())
      if (b.code == code) return &b;
    return nullptr;
  }
  // The view placed so the node sits in the viewport's middle.
  void bring(int talent, int level) {
    // This is the window's own view, not a copy. Zoom is set first because centring depends on it,
    // and the clamp comes last because centring a node near the tree's rim can push the pan past
    // its limit. The closing frame brings the hit boxes in line with the new view.
    TalentTreeView& v = tree().view();
    v.zoom = 1.0f;
    center_view(v, tree().w, tree().h, talent_node_point(talent, level));
    clamp_view(v, tree().w, tree().h);
    hover(0, 0);
  }
  void tap_node(int talent, int level) {
    // A fatal assertion leaves only this helper, not the calling test, but it does keep a null hit
    // from being read.
    const auto* n = node(talent, level);
    ASSERT_NE(n, nullptr) << talent << "/" << level;
    // Node hits are already in screen coordinates, while the buttons below are relative to the
    // window and need its x and y added.
    tap(n->x + n->w / 2, n->y + n->h / 2);
    hover(0, 0);
  }
  void tap_button(int code) {
    const auto* b = button(code);
    ASSERT_NE(b, nullptr) << "button " << code;
    tap(tree().x + b->x + b->w / 2, tree().y + b->y + b->h / 2);
    hover(0, 0);
  }
  // The node must not be pinned beforehand: a click on a pinned node unpins it, and the check
  // would fail.
  void pin(int talent, int level) {
    bring(talent, level);
    tap_node(talent, level);
    ASSERT_EQ(tree().pinned(), (Tree::Node{talent, level}));
  }
  int file_sounds(const char* path) {
    int n = 0;
    // Each comparison adds 0 or 1, so repeated requests for one path are counted, which is how a
    // sound played twice would show.
    for (const std::string& p : AudioManager::instance().sound_file_requests()) n += p == path;
    return n;
  }
  // Earlier frames count too until the record is cleared, so a check that something is absent
  // needs redraw() first.
  bool drew(const std::string& text) { return texts.last(text) != nullptr; }
  // Forgets what was drawn, then draws one frame.
  void redraw() {
    texts.draws.clear();
    hover(0, 0);
  }

  // Milliseconds. Only the tests move it, which lets them stand exactly on either side of a time
  // limit.
  std::int64_t clock = 100000;
  std::vector<Sent> sent;
};

// Checks one branch for each direction of growth. Only one coordinate changes along a branch: the
// vertical ones step by 60, 52, 52, 52 and 62, the horizontal ones by 72, 52, 52, 52 and 76.
TEST(TalentTreeLayout, PointsFollowTheirBranchFormula) {
  struct Case {
    int talent;
    float x[6];
    float y[6];
  };
  const Case cases[] = {
      // WEAPONS, second of four, growing up.
      {2, {880, 880, 880, 880, 880, 880}, {395, 335, 283, 231, 179, 117}},
      // MAGIC, fifth of six, growing down.
      {13, {950, 950, 950, 950, 950, 950}, {895, 955, 1007, 1059, 1111, 1173}},
      // DEFENSE, alone, growing right.
      {5, {1395, 1467, 1519, 1571, 1623, 1699}, {540, 540, 540, 540, 540, 540}},
      // COMBAT, first of three, growing left.
      {6, {525, 453, 401, 349, 297, 221}, {540, 540, 540, 540, 540, 540}},
  };
  for (const Case& c : cases) {
    const TalentNodeLayout& n = build_talent_tree_layout()[c.talent];
    for (int k = 0; k < 6; ++k) {
      EXPECT_FLOAT_EQ(n.points[k].x, c.x[k]) << c.talent << " point " << k;
      EXPECT_FLOAT_EQ(n.points[k].y, c.y[k]) << c.talent << " point " << k;
    }
  }
  // Levels above 5 stay on the last point, so a wild level cannot index past the six entries.
  // Level 2 is entry 2 of the same table, 1007.
  for (int level : {5, 6, 200}) EXPECT_FLOAT_EQ(talent_node_point(13, level).y, 1173) << level;
  EXPECT_FLOAT_EQ(talent_node_point(13, 2).y, 1007);
  EXPECT_FLOAT_EQ(talent_node_point(99, 1).x, 950) << "a bad talent gives the root";
}

// The left, right and bottom bands are 6 pixels deep and the top band 4. With w = 556 the right
// band starts at 550. The bottom corners reach 16 pixels both ways, so (15, 392) takes two edges
// though it lies in neither thin band. Points outside the window take none.
TEST(TalentTreeLayout, ResizeEdgesByBand) {
  struct Case {
    int px, py, edges;
  };
  const int w = 556, h = 408;
  const Case cases[] = {
      {5, 200, kEdgeLeft},          {6, 200, 0},
      {550, 200, kEdgeRight},       {549, 200, 0},
      {200, 3, kEdgeTop},           {200, 4, 0},
      {200, 402, kEdgeBottom},      {200, 401, 0},
      {15, 392, kEdgeLeft | kEdgeBottom},
      {540, 392, kEdgeRight | kEdgeBottom},
      {16, 392, 0},                 {539, 392, 0},
      {3, 2, kEdgeLeft | kEdgeTop}, {-1, 200, 0},
      {556, 200, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(resize_edges(c.px, c.py, w, h), c.edges) << c.px << "," << c.py;
}

TEST(TalentTreeLayout, ClampKeepsZoomAndTreeInReach) {
  TalentTreeView v;
  v.zoom = 3.0f;
  v.pan_x = 500;
  v.pan_y = -5000;
  clamp_view(v, 556, 408);
  EXPECT_FLOAT_EQ(v.zoom, 1.4f);
  EXPECT_FLOAT_EQ(v.pan_x, 40.0f);
  // Zoom has to be limited before the pan, because the lower pan limit uses it: 336 - 1764 - 40 =
  // -1468 at zoom 1.4. The 336 is the window height of 408 less 72 for the frame and header.
  EXPECT_FLOAT_EQ(v.pan_y, 336.0f - 1260.0f * 1.4f - 40.0f);
  // A tree smaller than the viewport still sits at most 40 in.
  v.zoom = 0.1f;
  v.pan_x = -1000;
  clamp_view(v, 1900, 1260);
  EXPECT_FLOAT_EQ(v.zoom, 0.4f);
  // Here the limits cross: the lower one would be 1888 - 760 - 40 = 1088, above the upper one of
  // 40. The upper one must win.
  EXPECT_FLOAT_EQ(v.pan_x, 40.0f);
}

TEST_F(TalentTree, FirstOpeningSizeFollowsTheScreenWidth) {
  struct Case {
    int width, height, w, h;
  };
  const Case cases[] = {{800, 600, 556, 408}, {1366, 768, 604, 428}, {1920, 1080, 652, 448}};
  for (const Case& c : cases) {
    auto& layout = qm::shared::render::get_screen_layout();
    layout.logical_width = c.width;
    layout.logical_height = c.height;
    // The size is chosen once per object, so each case needs its own window. It is not registered
    // with the dialog manager, hence the direct on_enable calls.
    Tree fresh(&game);
    fresh.on_enable(0, 0, 0, nullptr);
    EXPECT_EQ(fresh.w, c.w) << c.width;
    EXPECT_EQ(fresh.h, c.h) << c.width;
    EXPECT_EQ(fresh.x, (c.width - c.w) / 2);
    EXPECT_EQ(fresh.y, (c.height - c.h) / 2);
    EXPECT_FLOAT_EQ(fresh.view().zoom, 0.62f);
    // The viewport starts 6 pixels in and 66 down, and the tree point (950, 640) belongs in its
    // middle. At width 800 that is 122 + 6 + 272 = 400.
    EXPECT_NEAR(fresh.screen_x(950), fresh.x + 6 + (c.w - 12) / 2.0f, 0.01);
    EXPECT_NEAR(fresh.screen_y(640), fresh.y + 66 + (c.h - 72) / 2.0f, 0.01);
    // Only the first opening picks the size.
    layout.logical_width = 800;
    layout.logical_height = 600;
    fresh.on_enable(0, 0, 0, nullptr);
    // All three widths are below 800, so the minimum is the width itself: the third window stays
    // 652 wide even though a first opening at 800 would have given 556.
    EXPECT_EQ(fresh.w, std::min(c.w, 800));
  }
}

TEST_F(TalentTree, LaterOpeningsKeepTheViewAndNeverReplayAnOldLevelUp) {
  open();
  ASSERT_TRUE(dialogs().is_enabled(Tree::kId));
  EXPECT_EQ(tree().w, 556);
  EXPECT_EQ(tree().x, 122);
  tap_button(Tree::kZoomIn);
  const float zoom = tree().view().zoom;
  const float pan = tree().view().pan_x;
  tap_button(Tree::kClose);
  EXPECT_FALSE(dialogs().is_enabled(Tree::kId));
  // The level-up is stamped while the window is closed and is only 50 ms old at the next opening,
  // well inside the 1600 ms an animation runs. Age alone would not keep it from playing.
  game.talent_levelup_talent = 1;
  game.talent_levelup_level = 1;
  game.talent_levelup_time = static_cast<std::int32_t>(clock);
  clock += 50;
  open();
  EXPECT_FLOAT_EQ(tree().view().zoom, zoom);
  EXPECT_FLOAT_EQ(tree().view().pan_x, pan);
  EXPECT_EQ(tree().animation().level, 0) << "an old level-up is not replayed";
}

// Runs both zoom limits first, then checks which tree point each way of zooming holds still.
TEST_F(TalentTree, ZoomStaysInRangeAndKeepsItsCentre) {
  open();
  TalentTreeView& v = tree().view();
  v.zoom = 1.4f;
  hover(0, 0);
  tap_button(Tree::kZoomIn);
  EXPECT_FLOAT_EQ(v.zoom, 1.4f);
  v.zoom = 0.4f;
  clamp_view(v, tree().w, tree().h);
  hover(0, 0);
  tap_button(Tree::kZoomOut);
  EXPECT_FLOAT_EQ(v.zoom, 0.4f);

  // Buttons keep the tree point at the viewport's centre.
  v.zoom = 0.8f;
  center_view(v, tree().w, tree().h, {900, 600});
  hover(0, 0);
  // Measured from the viewport's own corner, so the 6 and 66 pixel offsets are left out.
  const float cx = (tree().w - 12) / 2.0f;
  const float cy = (tree().h - 72) / 2.0f;
  // Turns a viewport point back into a tree point, undoing position = pan + tree * zoom. It
  // captures v by reference and so follows each change of the view.
  auto tree_at = [&](float sx, float sy) {
    return TreePoint{(sx - v.pan_x) / v.zoom, (sy - v.pan_y) / v.zoom};
  };
  tap_button(Tree::kZoomIn);
  EXPECT_FLOAT_EQ(v.zoom, 0.8f * 1.15f);
  EXPECT_NEAR(tree_at(cx, cy).x, 900, 0.01);
  EXPECT_NEAR(tree_at(cx, cy).y, 600, 0.01);
  tap_button(Tree::kZoomOut);
  // The two factors are not exact inverses: 1.15 * 0.87 = 1.0005, so one step in and one out does
  // not land on 0.8 again.
  EXPECT_FLOAT_EQ(v.zoom, 0.8f * 1.15f * 0.87f);
  EXPECT_NEAR(tree_at(cx, cy).x, 900, 0.01);

  // The wheel keeps the tree point under the mouse.
  const int mx = tree().x + 200;
  const int my = tree().y + 150;
  // The mouse is 200 and 150 into the window, which is 200 - 6 = 194 and 150 - 66 = 84 in the
  // viewport.
  const TreePoint under = tree_at(194, 84);
  struct Step {
    int wheel;
    float factor;
  };
  for (const Step s : {Step{120, 1.1f}, Step{-120, 0.91f}}) {
    const float before = v.zoom;
    // The wheel turn must be fed after begin_frame and before the dialogs run, so that it belongs
    // to this frame.
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    input()->feed_wheel(s.wheel);
    dialogs().draw_all();
    dialogs().update_all();
    EXPECT_FLOAT_EQ(v.zoom, before * s.factor);
    EXPECT_NEAR(tree_at(194, 84).x, under.x, 0.01);
    EXPECT_NEAR(tree_at(194, 84).y, under.y, 0.01);
  }

  tap_button(Tree::kCenter);
  EXPECT_FLOAT_EQ(v.zoom, 0.62f);
  EXPECT_NEAR(tree().screen_x(950), tree().x + 6 + cx, 0.01);
  EXPECT_NEAR(tree().screen_y(640), tree().y + 66 + cy, 0.01);
}

TEST_F(TalentTree, PanningNeverLeavesTheTreeByMoreThanFortyPixels) {
  open();
  const int sx = tree().x + 300;
  const int sy = tree().y + 200;
  hand(sx, sy, true);
  // The mouse travels 1800 pixels and leaves the screen, yet the drag goes on because the button
  // stays down. The pan must stop at 40 however far the hand goes.
  for (int i = 1; i <= 30; ++i) hand(sx + 60 * i, sy + 60 * i, true);
  EXPECT_FLOAT_EQ(tree().view().pan_x, 40.0f);
  EXPECT_FLOAT_EQ(tree().view().pan_y, 40.0f);
  hand(sx + 1800, sy + 1800, false);
  // Waits out the 120 ms after a drag before the next press.
  clock += 200;
  hand(sx, sy, true);
  for (int i = 1; i <= 30; ++i) hand(sx - 80 * i, sy - 80 * i, true);
  const float zoom = tree().view().zoom;
  // At the opening zoom of 0.62 this is 544 - 1178 - 40 = -674: the tree's right edge stops 40
  // pixels inside the viewport's.
  EXPECT_FLOAT_EQ(tree().view().pan_x, tree().w - 12 - 1900 * zoom - 40);
  EXPECT_FLOAT_EQ(tree().view().pan_y, tree().h - 72 - 1260 * zoom - 40);
}

// Distances in the comments here add both axes: 2 + 1 = 3 is still a click, 3 + 2 = 5 is a drag.
TEST_F(TalentTree, ShortDragIsAClickLongDragPansAndBlocksTheNextClick) {
  open();
  bring(2, 1);
  const auto* n = node(2, 1);
  ASSERT_NE(n, nullptr);
  const int px = n->x + n->w / 2;
  const int py = n->y + n->h / 2;
  // Three pixels stay a click: the node is pinned.
  hand(px, py, true);
  hand(px + 2, py + 1, true);
  hand(px + 2, py + 1, false);
  hover(0, 0);
  EXPECT_EQ(tree().pinned(), (Tree::Node{2, 1}));
  EXPECT_EQ(AudioManager::instance().sound_requests().size(), 1u) << "the click sound";
  tap_node(2, 1);
  EXPECT_EQ(tree().pinned(), (Tree::Node{})) << "a second click unpins";

  // Five pixels pan, and a click within 120 ms does nothing.
  const float pan = tree().view().pan_x;
  hand(px, py, true);
  hand(px + 3, py + 2, true);
  hand(px + 3, py + 2, false);
  // The pan takes the whole movement, with nothing held back for the threshold.
  EXPECT_FLOAT_EQ(tree().view().pan_x, pan + 3);
  EXPECT_EQ(tree().pinned(), (Tree::Node{}));
  clock += 100;
  hover(0, 0);
  tap_node(2, 1);
  EXPECT_EQ(tree().pinned(), (Tree::Node{})) << "blocked";
  // Now 130 ms after the drag but only 30 ms after the refused click, so this also shows that a
  // refused click does not start the wait again.
  clock += 30;
  tap_node(2, 1);
  EXPECT_EQ(tree().pinned(), (Tree::Node{2, 1}));
  // A click on the empty tree unpins.
  tap(tree().x + 30, tree().y + tree().h - 30);
  EXPECT_EQ(tree().pinned(), (Tree::Node{}));
}

TEST_F(TalentTree, ResizeStaysInBoundsAndBlocksClicksAfterwards) {
  open();
  // Two pixels inside the corner lies in both the right and the bottom band, so one drag changes
  // width and height.
  const int right = tree().x + tree().w - 2;
  const int bottom = tree().y + tree().h - 2;
  hand(right, bottom, true);
  EXPECT_TRUE(tree().resizing());
  // Taken literally this would leave 156 by 8. The minimum of 440 by 320 holds, and the next drag
  // shows that the far limit is the screen.
  hand(right - 400, bottom - 400, true);
  EXPECT_EQ(tree().w, 440);
  EXPECT_EQ(tree().h, 320);
  hand(right + 800, bottom + 800, true);
  EXPECT_EQ(tree().x + tree().w, 800);
  EXPECT_EQ(tree().y + tree().h, 600);
  hand(right + 800, bottom + 800, false);
  EXPECT_FALSE(tree().resizing());
  // The left edge moves the left side; never below the minimum.
  const int left = tree().x + 2;
  // The window is now 678 wide, and a 500 pixel drag would leave 178. Width stops at 440, and the
  // right side must not be pushed along by the rest of the drag.
  const int keep_right = tree().x + tree().w;
  clock += 200;
  hand(left, tree().y + 200, true);
  hand(left + 500, tree().y + 200, true);
  EXPECT_EQ(tree().w, 440);
  EXPECT_EQ(tree().x + tree().w, keep_right);
  hand(left + 500, tree().y + 200, false);
  bring(2, 1);
  clock += 121;
  tap_node(2, 1);
  EXPECT_EQ(tree().pinned(), (Tree::Node{2, 1})) << "clicks pass once 120 ms are over";
  // On the narrow window the card covers the node and keeps its clicks.
  tap_node(2, 1);
  EXPECT_EQ(tree().pinned(), (Tree::Node{2, 1}));
  tap_button(Tree::kCardClose);
  ASSERT_EQ(tree().pinned(), (Tree::Node{}));
  // Right after a release, clicks are blocked.
  const int r2 = tree().x + tree().w - 2;
  hand(r2, tree().y + 200, true);
  ASSERT_TRUE(tree().resizing());
  hand(r2 - 20, tree().y + 200, true);
  hand(r2 - 20, tree().y + 200, false);
  // 100 ms is still inside the 120 ms block, so the tap below must do nothing. bring() writes the
  // view directly and is not affected by the block.
  clock += 100;
  bring(2, 1);
  tap_node(2, 1);
  EXPECT_EQ(tree().pinned(), (Tree::Node{}));
}

// The state already holds level 1, but the tree goes on showing level 0 until the animation
// reaches 608 ms. The steps stand one millisecond either side of the two turning points, 608 and
// 1600.
TEST_F(TalentTree, LevelUpLightsTheNodeWithTheSoundAt608Ms) {
  TalentState& st = game.talent_tree;
  st.chosen_mask = 1u << 2;
  st.levels[2] = 1;
  open();
  bring(2, 1);
  game.talent_levelup_talent = 2;
  game.talent_levelup_level = 1;
  game.talent_levelup_time = static_cast<std::int32_t>(clock);
  hover(0, 0);
  ASSERT_EQ(tree().animation().level, 1);
  const std::int64_t start = clock;
  struct Step {
    int at;
    int shown;
    int sounds;
    bool running;
  };
  for (const Step s : {Step{0, 0, 0, true}, Step{300, 0, 0, true}, Step{607, 0, 0, true}, Step{608, 1, 1, true},
                       Step{1000, 1, 1, true}, Step{1599, 1, 1, true}, Step{1600, 1, 1, false}}) {
    clock = start + s.at;
    hover(0, 0);
    EXPECT_EQ(tree().displayed_level(2), s.shown) << s.at;
    EXPECT_EQ(file_sounds("music/talent_tree_up.wav"), s.sounds) << s.at;
    EXPECT_EQ(tree().animation().level != 0, s.running) << s.at;
  }
  // More frames after the end must not ask for the sound again.
  clock += 5000;
  hover(0, 0);
  EXPECT_EQ(file_sounds("music/talent_tree_up.wav"), 1);
}

TEST_F(TalentTree, LearnOnlyWhenEveryGuardHolds) {
  TalentState& st = game.talent_tree;
  // Talent 2 is chosen and stands at level 1, which makes level 2 the only one of its levels that
  // can be learned next.
  st.chosen_mask = 1u << 2;
  st.levels[2] = 1;
  open();
  pin(2, 2);
  ASSERT_NE(button(Tree::kLearn), nullptr);
  EXPECT_TRUE(drew("LEARN II"));
  tap_button(Tree::kLearn);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, 2775);
  EXPECT_EQ(sent[0].action, 2);
  EXPECT_EQ(sent[0].value, 2);
  // Pending: the box reads LEARNING... and sends nothing.
  EXPECT_EQ(button(Tree::kLearn), nullptr);
  EXPECT_TRUE(drew("LEARNING..."));
  const auto* body = button(Tree::kCardBody);
  ASSERT_NE(body, nullptr);
  // While a request is pending the box is not in the button list, so the tap is aimed at the place
  // it occupies on the card, worked out from the card body.
  tap(tree().x + body->x + 119 + 10, tree().y + body->y + body->h - 16);
  hover(0, 0);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(tree().pinned(), (Tree::Node{2, 2})) << "the card takes its own clicks";
  // 5000 ms later with no answer, the box returns.
  clock += 5001;
  // Two frames, so that a change made during the first is sure to be drawn by the second.
  hover(0, 0);
  hover(0, 0);
  EXPECT_EQ(game.talent_request_pending, 0);
  ASSERT_NE(button(Tree::kLearn), nullptr);
  // Not the next level: no action; already learned: LEARNED without rows.
  tap_button(Tree::kCardClose);
  EXPECT_EQ(tree().pinned(), (Tree::Node{}));
  pin(2, 1);
  // Clears the record first, since the requirement rows of the earlier card would otherwise make
  // the check for absent text fail.
  redraw();
  EXPECT_TRUE(drew("LEARNED"));
  EXPECT_EQ(button(Tree::kLearn), nullptr);
  EXPECT_FALSE(drew("Character level"));
  tap_node(2, 1);
  pin(2, 3);
  EXPECT_EQ(button(Tree::kLearn), nullptr);
  // A refused requirement shows upper-cased and sends nothing.
  tap_node(2, 3);
  // The same node offered its button at level 400, so the character level alone now causes the
  // refusal.
  st.character_level = 10;
  pin(2, 2);
  EXPECT_EQ(button(Tree::kLearn), nullptr);
  EXPECT_TRUE(drew("REQUIRES LEVEL 220"));
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(TalentTree, ChooseOnlyWhileTheTalentCanBeChosen) {
  TalentState& st = game.talent_tree;
  // The mask has one bit per talent. Talent 1 is taken, so choosing talent 2 would be the second
  // choice, which the box shows as 2/2.
  st.chosen_mask = 1u << 1;
  open();
  pin(2, 1);
  EXPECT_TRUE(drew("CHOOSE THIS TALENT (2/2)"));
  tap_button(Tree::kChoose);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].action, 3);
  EXPECT_EQ(sent[0].value, 2);
  EXPECT_TRUE(drew("CHOOSING..."));
  EXPECT_EQ(button(Tree::kChoose), nullptr);
  game.talent_request_pending = 0;
  // Plays the server's answer by hand: the request is no longer pending and the two places went to
  // talents 1 and 3, leaving none for the pinned talent 2.
  st.chosen_mask = 1u << 1 | 1u << 3;
  hover(0, 0);
  hover(0, 0);
  EXPECT_EQ(button(Tree::kChoose), nullptr) << "two of two chosen";
  EXPECT_TRUE(drew("YOU ALREADY CHOSE 2 TALENTS"));
}

TEST_F(TalentTree, HoveredLevelOneWithBothChosenShowsWhyUpperCased) {
  TalentState& st = game.talent_tree;
  st.chosen_mask = 1u << 1 | 1u << 3;
  open();
  bring(2, 1);
  const auto* n = node(2, 1);
  ASSERT_NE(n, nullptr);
  hover(n->x + n->w / 2, n->y + n->h / 2);
  // The first frame finds the node under the mouse and the second draws its card. Nothing is
  // pinned, so the card comes from hovering alone.
  hover(n->x + n->w / 2, n->y + n->h / 2);
  EXPECT_EQ(tree().hovered(), (Tree::Node{2, 1}));
  EXPECT_TRUE(drew("NOT CHOSEN · YOU ALREADY HAVE 2"));
  EXPECT_TRUE(drew("YOU ALREADY CHOSE 2 TALENTS"));
  EXPECT_TRUE(drew("Character level"));
  EXPECT_EQ(button(Tree::kCardBody), nullptr) << "a hovered card has no buttons";
}

TEST_F(TalentTree, FireSpellBoxesOnlyForAnUnpickedFireFive) {
  TalentState& st = game.talent_tree;
  st.chosen_mask = 1u << 9;
  st.levels[9] = 5;
  open();
  pin(9, 5);
  ASSERT_NE(button(Tree::kHellFire), nullptr);
  ASSERT_NE(button(Tree::kFieryShockWave), nullptr);
  tap_button(Tree::kFieryShockWave);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].action, 4);
  EXPECT_EQ(sent[0].value, 93);
  EXPECT_EQ(button(Tree::kHellFire), nullptr) << "pending";
  // Clears the request without granting a spell, so both boxes return and the other one can be
  // tried.
  game.talent_request_pending = 0;
  hover(0, 0);
  tap_button(Tree::kHellFire);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].value, 89);
  game.talent_request_pending = 0;
  // A granted spell ends the choice: the boxes give way to its name.
  st.granted_spell = 89;
  hover(0, 0);
  hover(0, 0);
  EXPECT_EQ(button(Tree::kHellFire), nullptr);
  EXPECT_TRUE(drew("SPELL: HELL FIRE"));
  // Fire below 5: no spell block at all.
  st.granted_spell = 0;
  st.levels[9] = 4;
  hover(0, 0);
  EXPECT_EQ(button(Tree::kHellFire), nullptr);
}

TEST_F(TalentTree, CardFlipsLeftNearTheViewportsRightEdge) {
  open();
  bring(2, 1);
  TalentTreeView& v = tree().view();
  // Pan and screen position move one for one, so adding the missing distance puts the node exactly
  // 100 pixels from the window's left side.
  v.pan_x += (tree().x + 100) - tree().screen_x(talent_node_point(2, 1).x);
  hover(0, 0);
  tap_node(2, 1);
  const float nx = tree().screen_x(talent_node_point(2, 1).x);
  EXPECT_EQ(tree().card_rect()[0], static_cast<int>(nx + 44 * v.zoom)) << "right of a node on the left";
  // Move the node near the right edge.
  v.pan_x += (tree().x + tree().w - 40) - nx;
  hover(0, 0);
  const float moved = tree().screen_x(talent_node_point(2, 1).x);
  // The node must still lie inside the 6 pixel frame, or the flip would be tested on a node out of
  // view.
  ASSERT_LT(moved, tree().x + tree().w - 6);
  // On this side it is the card's right edge, x plus width, that keeps the distance of 44 times
  // zoom from the node.
  EXPECT_EQ(tree().card_rect()[0] + tree().card_rect()[2], static_cast<int>(moved - 44 * v.zoom));
}

}  // namespace
