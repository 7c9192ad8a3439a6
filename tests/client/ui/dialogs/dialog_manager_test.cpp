// The window manager over stub windows: clamping, layers and hit order, the
// right-click rules, item drops, reset and the close groups.
#include "client/ui/dialogs/dialog_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/color_rules.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/ui_theme.h"
#include "client/world/commands/mouse_cursor.h"

namespace {

// Records what the manager asked of it into a shared log.
class StubWindow : public IDialogBox, public IDialogMode {
 public:
  // The log belongs to the test and may be null; the window then records nothing. Tests that only
  // look at positions or state pass null.
  StubWindow(int id, std::vector<std::string>* log) : IDialogBox(id, nullptr), log_(log) {}

  void on_draw() override {
    note("draw");
    // The note is written before the throw, so the log shows the attempt even when drawing fails.
    if (throw_on_draw) throw std::runtime_error("draw failed");
  }
  bool on_click() override {
    note("click");
    return false;
  }
  bool on_double_click() override {
    note("double");
    return double_answer;
  }
  bool on_right_click() override {
    note("right");
    return false;
  }
  int on_press() override {
    note("press");
    // The manager reads this answer in three ways: -1 captures the press for the window, 0 lets a
    // drag start if the window can be dragged, and another value such as 5 means the window has
    // dealt with it.
    return press_answer;
  }
  bool on_item_drop() override {
    note("drop");
    return false;
  }
  bool on_enable(int type, std::int64_t value1, int, const char*) override {
    // Noted before the answer is given, so a refused opening also appears in the log. Type and
    // value are kept to show that the caller's arguments arrive.
    note("enable");
    last_type = type;
    last_value1 = value1;
    return accept_enable;
  }
  bool on_disable() override {
    note("disable");
    return accept_disable;
  }
  bool can_drag() const override { return draggable; }
  int mode() const override { return window_mode; }

  bool accept_enable = true;
  bool accept_disable = true;
  bool double_answer = false;
  int press_answer = 0;
  bool draggable = true;
  bool throw_on_draw = false;
  int window_mode = 0;
  int last_type = -1;
  std::int64_t last_value1 = -1;

 private:
  void note(const char* what) {
    if (log_ != nullptr) log_->push_back(std::string(what) + " " + std::to_string(id));
  }
  std::vector<std::string>* log_;
};

class DialogManagerTest : public ::testing::Test {
 protected:
  // Input, screen layout and cursor selection are shared by the whole process, so each test starts
  // by setting them anew.
  void SetUp() override {
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    mouse_cursor::clear_selection();
  }
  // The theme and the colour hook are global too. The hook is cleared here because a test may
  // leave its own installed, or stop early before it can take it out.
  void TearDown() override {
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    UiTheme::set_current(0);
    qm::shared::render::color_hook = nullptr;
  }

  // Registers a window without opening it. The default box runs from 100 to 150 both ways, so
  // windows added without a position overlap. The returned reference is good only until another
  // window is registered under the same id.
  StubWindow& add(int id, std::int16_t x = 100, std::int16_t y = 100, std::int16_t w = 50,
                  std::int16_t h = 50) {
    auto window = std::make_unique<StubWindow>(id, &log);
    window->set_rect(x, y, w, h);
    StubWindow& ref = *window;
    manager.register_dialog(std::move(window));
    return ref;
  }
  StubWindow& stub(int id) { return dynamic_cast<StubWindow&>(*manager.get_dialog(id)); }
  static void mouse(int x, int y) { qm::shared::render::get_input()->feed_mouse_position(x, y); }
  void fill_layers() {
    for (int id = dialog_id::kFirst; id <= dialog_id::kLast; ++id) {
      // create_all leaves placeholders; the tests need stubs in every used id.
      if (dialog_id_in_use(id) && dynamic_cast<StubWindow*>(manager.get_dialog(id)) == nullptr) {
        add(id);
      }
    }
  }

  // Declared before the manager and therefore destroyed after it, because the windows the manager
  // owns point to this log.
  std::vector<std::string> log;
  DialogManager manager{nullptr, nullptr};
};

TEST_F(DialogManagerTest, OpeningClampsLayerOneWindowsOnce) {
  struct Case {
    std::int16_t x, y, w, h;
    // A window too far left or up is moved by 20 only once: -300 becomes -280, and with a width of
    // 200 its right edge is at -80, still off the screen. Too far right or down, it is set to the
    // limit itself, as 790 to 780.
    std::int16_t want_x, want_y;
  } cases[] = {
      {-300, 100, 200, 50, -280, 100},  // nudged once, not into view
      {790, 100, 200, 50, 780, 100},    // width 800 less 20
      {100, 590, 50, 50, 100, 527},     // 600 - 53 - 20
      {100, -100, 50, 50, 100, -80},
      {5, 5, 0, 0, 25, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // A new manager for each case makes every opening a first one, which matters because reopening
    // an open window does not move it.
    DialogManager m(nullptr, nullptr);
    auto window = std::make_unique<StubWindow>(11, nullptr);
    window->set_rect(c.x, c.y, c.w, c.h);
    StubWindow& ref = *window;
    m.register_dialog(std::move(window));
    m.enable_dialog(11, 0, 0, 0, nullptr);
    EXPECT_TRUE(ref.enabled);
    EXPECT_EQ(ref.x, c.want_x);
    EXPECT_EQ(ref.y, c.want_y);
  }
}

TEST_F(DialogManagerTest, OnlyLayerOneIsClamped) {
  manager.create_all();
  // These ids belong to layers 0 and 2. Their box lies partly outside the limits that would move a
  // layer 1 window, and opening has to leave it exactly as set.
  for (int id : {2, 10, 49, 95, 122}) {
    SCOPED_TRACE(id);
    auto window = std::make_unique<StubWindow>(id, nullptr);
    window->set_rect(-300, 590, 200, 10);
    manager.register_dialog(std::move(window));
    manager.enable_dialog(id, 0, 0, 0, nullptr);
    EXPECT_EQ(stub(id).x, -300);
    EXPECT_EQ(stub(id).y, 590);
  }
}

TEST_F(DialogManagerTest, ReopeningRunsOnEnableAgainWithoutMovingAndBringsToFront) {
  StubWindow& a = add(11, -300, 100, 200, 50);
  add(12);
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  manager.enable_dialog(12, 0, 0, 0, nullptr);
  EXPECT_EQ(manager.get_top_dialog_id(), 12);
  // The first opening moved the window to -280. It is put back outside so that the second opening
  // would show if it moved the window again.
  a.x = -300;
  log.clear();
  manager.enable_dialog(11, 7, 99, 0, "x");
  // The log holds the one new opening and no closing before it. A window must therefore cope with
  // on_enable running while it is already open.
  EXPECT_EQ(log, std::vector<std::string>{"enable 11"});
  EXPECT_EQ(a.x, -300);
  EXPECT_EQ(a.last_type, 7);
  EXPECT_EQ(a.last_value1, 99);
  EXPECT_EQ(manager.get_top_dialog_id(), 11);
  EXPECT_EQ(manager.draw_order(1), (std::vector<std::uint8_t>{12, 11}));
}

TEST_F(DialogManagerTest, RefusalsKeepTheWindowsState) {
  // Either callback can refuse. A refused opening must leave the window out of the draw order, and
  // a refused closing must leave it open.
  StubWindow& a = add(11);
  a.accept_enable = false;
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  EXPECT_FALSE(a.enabled);
  EXPECT_TRUE(manager.draw_order(1).empty());

  a.accept_enable = true;
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  a.accept_disable = false;
  manager.disable_dialog(11);
  EXPECT_TRUE(a.enabled);
  a.close();
  EXPECT_TRUE(a.enabled) << "close goes through the same refusal";

  a.accept_disable = true;
  a.close();
  EXPECT_FALSE(a.enabled);
  EXPECT_TRUE(manager.draw_order(1).empty());
  log.clear();
  manager.disable_dialog(11);
  EXPECT_TRUE(log.empty()) << "a closed window is not asked again";
  manager.enable_dialog(55, 0, 0, 0, nullptr);  // no window: nothing happens
  manager.disable_dialog(55);
  EXPECT_FALSE(manager.is_enabled(55));
}

TEST_F(DialogManagerTest, CloseWithoutManagerAsksTheWindowItself) {
  StubWindow lone(11, &log);
  // The flag is set by hand, as there is no manager to open the window. Closing then asks
  // on_disable directly and clears the flag only if the window agrees, the same rule as with a
  // manager.
  lone.enabled = true;
  lone.accept_disable = false;
  lone.close();
  EXPECT_TRUE(lone.enabled);
  lone.accept_disable = true;
  lone.close();
  EXPECT_FALSE(lone.enabled);
  lone.enable_dialog(12, 0, 0, 0, nullptr);  // no manager: nothing to do
  EXPECT_EQ(lone.get_dialog(12), nullptr);
  EXPECT_EQ(lone.player(), nullptr);
}

TEST_F(DialogManagerTest, HitOrderIsTopLayerFirstAndDrawingTheReverse) {
  manager.create_all();
  // Three overlapping windows, one per layer.
  add(10, 100, 100, 50, 50);  // layer 0
  add(11, 100, 100, 50, 50);  // layer 1
  add(2, 100, 100, 50, 50);   // layer 2
  // Opened from the top layer down, the reverse of the drawing order. If the order of opening
  // counted across layers, window 10 would be drawn last and hit first.
  for (int id : {2, 11, 10}) manager.enable_dialog(id, 0, 0, 0, nullptr);
  mouse(120, 120);

  log.clear();
  manager.draw_all();
  EXPECT_EQ(log, (std::vector<std::string>{"draw 10", "draw 11", "draw 2"}));

  // The stub answers false to the click, yet the dispatch returns true: the result says that a
  // window lay under the mouse, not that it used the click. Closing the top one each time uncovers
  // the next layer.
  EXPECT_TRUE(manager.dispatch_click());
  EXPECT_EQ(log.back(), "click 2");
  manager.disable_dialog(2);
  EXPECT_TRUE(manager.dispatch_click());
  EXPECT_EQ(log.back(), "click 11");
  manager.disable_dialog(11);
  EXPECT_TRUE(manager.dispatch_click());
  EXPECT_EQ(log.back(), "click 10");
  manager.disable_dialog(10);
  EXPECT_FALSE(manager.dispatch_click());
}

TEST_F(DialogManagerTest, WithinALayerTheLastOpenedIsHitFirst) {
  add(11);
  add(12);
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  manager.enable_dialog(12, 0, 0, 0, nullptr);
  EXPECT_EQ(manager.window_under(110, 110)->id, 12);
  // Raising a window changes both who is hit and who is covered. Window 11 now lies over 12 at the
  // same place, and a point outside both is covered by nobody.
  manager.bring_to_front(11);
  EXPECT_EQ(manager.window_under(110, 110)->id, 11);
  EXPECT_TRUE(manager.is_covered_by_other(12, 110, 110));
  EXPECT_FALSE(manager.is_covered_by_other(11, 110, 110)) << "frontmost is never covered";
  EXPECT_FALSE(manager.is_covered_by_other(11, 400, 400));
  manager.disable_dialog(11);
  EXPECT_TRUE(manager.is_covered_by_other(11, 110, 110)) << "a closed window: every open one counts";
  // Only window 12 is still open, with its right and bottom edges at 100 + 50 = 150. A point on
  // the edge counts as inside, and one pixel further does not.
  EXPECT_TRUE(manager.is_point_over_dialog(150, 150)) << "edges are inside";
  EXPECT_FALSE(manager.is_point_over_dialog(151, 150));
}

TEST_F(DialogManagerTest, TopDialogCountsOnlyLayerOne) {
  manager.create_all();
  add(2);
  add(122);
  add(10);
  for (int id : {2, 122, 10}) manager.enable_dialog(id, 0, 0, 0, nullptr);
  // 0 is the answer when no layer 1 window is open, although three windows of other layers are.
  // Callers must not take it to mean that nothing is open.
  EXPECT_EQ(manager.get_top_dialog_id(), 0);
  add(15);
  manager.enable_dialog(15, 0, 0, 0, nullptr);
  EXPECT_EQ(manager.get_top_dialog_id(), 15);
}

TEST_F(DialogManagerTest, TwoRightPressesWithinTheSwallowTime) {
  StubWindow& a = add(11);
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  mouse(110, 110);
  EXPECT_TRUE(manager.dispatch_right_click(10'000));
  EXPECT_FALSE(a.enabled) << "the first closes";
  log.clear();
  // Nothing is open any more, so only the swallow time makes this true. It is counted from the
  // press that closed the window: if the swallowed press at 10'200 renewed it, the one at 10'300
  // would be swallowed too.
  EXPECT_TRUE(manager.dispatch_right_click(10'200)) << "the second is swallowed over nothing";
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(manager.dispatch_right_click(10'300)) << "after 300 ms nothing is under the mouse";
}

// Three rules are compared. Window 23 ignores its flag and stays open in modes 3 and 5; window 27
// stays open in mode 1 and otherwise follows the flag; window 11 follows the flag alone. The press
// counts as taken in every case, closed or not.
TEST_F(DialogManagerTest, RightClickCloseRules) {
  struct Case {
    int id;
    int mode;
    bool close_flag;
    bool stays_open;
  } cases[] = {
      {23, 0, true, false}, {23, 2, true, false}, {23, 3, true, true},  {23, 5, true, true},
      {23, 0, false, false},  // sell-or-repair follows its mode alone
      {27, 1, true, true},  {27, 0, true, false}, {27, 2, true, false}, {27, 0, false, true},
      {11, 1, true, false}, {11, 0, false, true},
  };
  std::uint32_t now = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " mode " + std::to_string(c.mode));
    StubWindow& window = add(c.id);
    window.window_mode = c.mode;
    window.close_on_right_click = c.close_flag;
    manager.enable_dialog(c.id, 0, 0, 0, nullptr);
    mouse(110, 110);
    // A whole second between presses keeps each one clear of the swallow time of the one before.
    now += 1000;
    EXPECT_TRUE(manager.dispatch_right_click(now));
    EXPECT_EQ(window.enabled, c.stays_open);
    // Windows that stayed open are closed here. They all share one box, and a leftover window
    // would lie under the next case's mouse position.
    manager.disable_dialog(c.id);
  }
}

TEST_F(DialogManagerTest, PressCapturesDragsOrHandles) {
  struct Case {
    int answer;
    bool draggable;
    int want;
    bool captured;
    // An answer of -1 is passed on as the result and marks the window as captured. With 0 the
    // cursor takes hold of the window, but only if it can be dragged. An answer of 5 gives a plain
    // 1 with nothing held.
    int held_kind;
  } cases[] = {{-1, true, -1, true, 0}, {0, true, 1, false, 1}, {0, false, 1, false, 0},
               {5, true, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    mouse_cursor::clear_selection();
    DialogManager m(nullptr, nullptr);
    auto back = std::make_unique<StubWindow>(12, nullptr);
    back->set_rect(100, 100, 50, 50);
    auto front = std::make_unique<StubWindow>(11, nullptr);
    front->set_rect(100, 100, 50, 50);
    front->press_answer = c.answer;
    front->draggable = c.draggable;
    StubWindow& ref = *front;
    m.register_dialog(std::move(front));
    m.register_dialog(std::move(back));
    m.enable_dialog(11, 0, 0, 0, nullptr);
    m.enable_dialog(12, 0, 0, 0, nullptr);
    mouse(130, 115);
    // Window 12 was opened last and covers 11 completely, so 11 has to be raised before the press
    // can reach it.
    m.bring_to_front(11);
    EXPECT_EQ(m.dispatch_press(), c.want);
    EXPECT_EQ(ref.press_captured, c.captured);
    EXPECT_EQ(mouse_cursor::selected_type(), c.held_kind);
    if (c.held_kind == 1) {
      EXPECT_EQ(mouse_cursor::selected_id(), 11);
      // The grab offset is the mouse position less the window's corner: 130 - 100 = 30 and 115 -
      // 100 = 15. With it a dragged window can keep its place under the pointer.
      EXPECT_EQ(mouse_cursor::grab_dx(), 30);
      EXPECT_EQ(mouse_cursor::grab_dy(), 15);
    }
    EXPECT_EQ(mouse_cursor::press_x(), 130);
    EXPECT_EQ(m.get_top_dialog_id(), 11);
  }
  mouse(700, 500);
  // The fixture's own manager has no windows, so the press finds none and the answer is 0, which
  // leaves it to whatever lies behind the windows.
  EXPECT_EQ(manager.dispatch_press(), 0);
}

TEST_F(DialogManagerTest, PressBringsTheWindowToTheFront) {
  add(11);
  add(12, 120, 120);
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  manager.enable_dialog(12, 0, 0, 0, nullptr);
  // Window 12 starts at 120, so this point touches only window 11, which lies behind it. The press
  // alone must raise it, without a separate call.
  mouse(105, 105);  // only 11 is here
  manager.dispatch_press();
  EXPECT_EQ(manager.get_top_dialog_id(), 11);
}

TEST_F(DialogManagerTest, DoubleClickAnswersTheWindows) {
  StubWindow& a = add(11);
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  mouse(110, 110);
  // Unlike a single click, the window's own answer is returned here, so a double click can go
  // unused even with a window under the mouse.
  EXPECT_FALSE(manager.dispatch_double_click());
  a.double_answer = true;
  EXPECT_TRUE(manager.dispatch_double_click());
  mouse(500, 500);
  EXPECT_FALSE(manager.dispatch_double_click());
}

TEST_F(DialogManagerTest, ItemDropIsTakenEvenWhenRefused) {
  add(11);
  add(12, 300, 300);
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  manager.enable_dialog(12, 0, 0, 0, nullptr);
  mouse(110, 110);
  log.clear();
  EXPECT_TRUE(manager.dispatch_item_drop());
  // The drop raises the window by opening it again, so on_enable runs before on_item_drop. A
  // window must not lose state in on_enable that the drop still needs. The stub refuses the item,
  // and the drop is still reported as taken.
  EXPECT_EQ(log, (std::vector<std::string>{"enable 11", "drop 11"}));
  EXPECT_EQ(manager.get_top_dialog_id(), 11);
  mouse(600, 50);
  EXPECT_FALSE(manager.dispatch_item_drop());
}

TEST_F(DialogManagerTest, ResetOpensTheStartingSetWithoutAsking) {
  manager.create_all();
  fill_layers();
  StubWindow& a = stub(11);
  // A window that would refuse to close shows that the reset goes past on_disable. A window that
  // must tidy up when closed cannot count on being asked here.
  a.accept_disable = false;
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  a.press_captured = true;
  manager.reset();
  EXPECT_FALSE(a.enabled) << "reset does not ask on_disable";
  EXPECT_FALSE(a.press_captured);
  for (int id : {49, 29, 10}) EXPECT_TRUE(manager.is_enabled(id)) << id;
  // The starting windows lie in layers 0 and 2, so none of them is the top dialog. Within layer 0,
  // window 49 comes first in the order and is drawn beneath 10.
  EXPECT_EQ(manager.get_top_dialog_id(), 0);
  EXPECT_EQ(manager.draw_order(0), (std::vector<std::uint8_t>{49, 10}));
  EXPECT_EQ(manager.draw_order(2), (std::vector<std::uint8_t>{29}));
}

TEST_F(DialogManagerTest, CreateAllFillsEveryUsedIdAndTheLayerTable) {
  manager.create_all();
  for (int id = 0; id <= 130; ++id) {
    SCOPED_TRACE(id);
    const bool used = id >= 1 && id <= 126 && id != 5 && id != 30 && id != 39 &&
                      !(id >= 43 && id <= 48) && id != 66;
    // An ASSERT, because the pointer is used just below for ids in use. The loop starts at 0 and
    // runs past the last id, so the lookup also has to answer null outside the range.
    ASSERT_EQ(manager.get_dialog(id) != nullptr, used);
    if (used) {
      EXPECT_EQ(manager.get_dialog(id)->id, id);
      EXPECT_EQ(manager.get_dialog(id)->manager, &manager);
      EXPECT_FALSE(manager.get_dialog(id)->enabled);
    }
  }
  EXPECT_NE(dynamic_cast<DialogBox_Placeholder*>(manager.get_dialog(dialog_id::kSellOrRepair)), nullptr);
  EXPECT_EQ(dynamic_cast<DialogBox_Placeholder*>(manager.get_dialog(dialog_id::kNews)), nullptr)
      << "a landed window class is built through the table";
  struct Layer {
    int id;
    int layer;
  } layers[] = {{49, 0}, {10, 0}, {2, 2},  {4, 2},   {17, 2},  {29, 2},  {61, 2},  {81, 2},
                {90, 2}, {95, 2}, {109, 2}, {111, 2}, {122, 2}, {123, 2}, {1, 1},   {94, 1},
                {110, 1}, {124, 1}, {5, 1}, {200, 1}};
  // The layer is answered for any number, with or without a window: the unused id 5 and the far id
  // 200 both fall to layer 1.
  for (const Layer& l : layers) EXPECT_EQ(manager.layer_of(l.id), l.layer) << l.id;
}

TEST_F(DialogManagerTest, RegisteringTwiceReplacesTheFirstWindow) {
  add(11);
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  // The first window was open, but its replacement starts closed, as the open state belongs to the
  // window object. References to the first window must not be used after this.
  StubWindow& second = add(11, 0, 0, 10, 10);
  EXPECT_EQ(manager.get_dialog(11), &second);
  EXPECT_FALSE(manager.is_enabled(11));
  manager.register_dialog(nullptr);  // ignored
  EXPECT_EQ(manager.get_dialog(11), &second);
}

TEST_F(DialogManagerTest, ToggleOpensAndCloses) {
  add(11);
  manager.toggle(11, 3, 0, 0, nullptr);
  EXPECT_TRUE(manager.is_enabled(11));
  EXPECT_EQ(stub(11).last_type, 3);
  manager.toggle(11, 0, 0, 0, nullptr);
  EXPECT_FALSE(manager.is_enabled(11));
}

TEST_F(DialogManagerTest, ModalAndCloseGroups) {
  fill_layers();
  EXPECT_FALSE(manager.any_modal_open());
  for (int id : {17, 20, 23, 26, 27, 31, 4}) {
    manager.enable_dialog(id, 0, 0, 0, nullptr);
    EXPECT_TRUE(manager.any_modal_open()) << id;
    // Closed again before the next one opens, so each true answer can come only from the window
    // just opened.
    manager.disable_dialog(id);
  }
  struct Group {
    void (DialogManager::*close)();
    std::vector<int> ids;
  } groups[] = {
      {&DialogManager::close_npc_windows, {7, 11, 13, 14, 16, 22, 20, 21, 23, 51, 34, 26, 27, 40}},
      {&DialogManager::close_work_windows, {24, 26}},
      {&DialogManager::close_crusade_role_dialogs, {36, 37, 38}},
  };
  for (const Group& g : groups) {
    // Opens everything before each group, so a window outside the group that was closed by mistake
    // would appear in the log. Ids without a window are passed too and do nothing.
    for (int id = 1; id <= 126; ++id) manager.enable_dialog(id, 0, 0, 0, nullptr);
    // Window 26 refuses, so it must show up in the log as asked and still be open. The refusal
    // must not stop the rest of the group from closing.
    stub(26).accept_disable = false;
    log.clear();
    (manager.*g.close)();
    std::vector<std::string> want;
    for (int id : g.ids) want.push_back("disable " + std::to_string(id));
    EXPECT_EQ(log, want);
    for (int id : g.ids) EXPECT_EQ(manager.is_enabled(id), id == 26) << id;
    EXPECT_TRUE(manager.is_enabled(12));
    stub(26).accept_disable = true;
  }
}

TEST_F(DialogManagerTest, UpdateReachesOnlyOpenWindows) {
  class Counting : public DialogBox_Placeholder {
   public:
    using DialogBox_Placeholder::DialogBox_Placeholder;
    void on_update() override { ++updates; }
    int updates = 0;
  };
  auto open = std::make_unique<Counting>(11, nullptr);
  auto closed = std::make_unique<Counting>(12, nullptr);
  // The references are taken before the pointers are moved into the manager. The move hands over
  // ownership but leaves the objects where they are, so the counters can still be read.
  Counting& o = *open;
  Counting& c = *closed;
  manager.register_dialog(std::move(open));
  manager.register_dialog(std::move(closed));
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  manager.update_all();
  EXPECT_EQ(o.updates, 1);
  EXPECT_EQ(c.updates, 0);
}

// Copies the colour unchanged. The tests need only its address, to recognise the hook after
// drawing.
const qm::shared::render::RgbaColor* marker_hook(qm::shared::render::RgbaColor* out,
                                                 const qm::shared::render::RgbaColor* in) {
  *out = *in;
  return out;
}

TEST_F(DialogManagerTest, DrawingRestoresTheColourHookEvenWhenAWindowThrows) {
  StubWindow& a = add(11);
  manager.enable_dialog(11, 0, 0, 0, nullptr);
  qm::shared::render::color_hook = &marker_hook;
  a.throw_on_draw = true;
  // The exception has to reach the caller, and the hook must be back in place by then. Otherwise
  // everything drawn afterwards would use whatever hook was set for the windows.
  EXPECT_THROW(manager.draw_all(), std::runtime_error);
  EXPECT_EQ(qm::shared::render::color_hook, &marker_hook);
  a.throw_on_draw = false;
  manager.draw_all();
  EXPECT_EQ(qm::shared::render::color_hook, &marker_hook);
  EXPECT_EQ(manager.long_period_table.count(11), 1u) << "cost is kept with the profiler off";
}

}  // namespace
