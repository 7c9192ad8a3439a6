// The root panel's frame step: navigation with key repeat, Enter handling,
// edges against the previous snapshot, tooltips, clicks and layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/cc/button.h"
#include "client/ui/cc/panel.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/cc/toggle_button.h"

namespace {

cc::input_snapshot keys(bool tab, bool shift = false) {
  cc::input_snapshot s;
  s.tab = tab;
  s.shift = shift;
  return s;
}

cc::input_snapshot mouse(int x, int y, bool down) {
  cc::input_snapshot s;
  s.mouse_x = x;
  s.mouse_y = y;
  s.left_button = down;
  return s;
}

struct Log {
  std::vector<std::string> events;
};

// Buttons 1..n in a row, 10 px wide at y 0, logging their activations.
void add_buttons(cc::panel& p, Log& log, int n) {
  for (int id = 1; id <= n; ++id) {
    auto b = std::make_unique<cc::button>(id, cc::rectangle{(id - 1) * 10, 0, 10, 10});
    b->set_on_click([&log](int i) { log.events.push_back("click " + std::to_string(i)); });
    b->set_click_feedback([&log, id] { log.events.push_back("feedback " + std::to_string(id)); });
    p.append_child(std::move(b));
  }
}

TEST(Panel, HeldTabMovesAtOnceThenAfterDelayThenEveryInterval) {
  cc::panel p;
  Log log;
  add_buttons(p, log, 5);
  p.set_focus_order({});
  const struct {
    std::uint32_t ms;
    bool tab;
    int focused;
  } frames[] = {{0, true, 1},   {100, true, 1}, {399, true, 1}, {400, true, 2},
                {450, true, 2}, {480, true, 3}, {560, true, 4}, {600, false, 4},
                {1000, false, 4}};
  for (const auto& f : frames) {
    p.update(keys(f.tab), f.ms);
    EXPECT_EQ(p.focused_id(), f.focused) << "at " << f.ms << " ms";
  }
}

TEST(Panel, ShiftTabWrapsAndHoldsItsDirection) {
  cc::panel p;
  Log log;
  add_buttons(p, log, 3);
  p.set_focus_order({3, 2, 1, 99});
  p.update(keys(true, true), 0);
  EXPECT_EQ(p.focused_id(), 1) << "nothing focused: Shift+Tab takes the last entry";
  // Shift let go while Tab stays down: the hold keeps going backwards.
  p.update(keys(true, false), 400);
  EXPECT_EQ(p.focused_id(), 2);
  p.update(keys(false), 420);
  p.update(keys(true), 500);
  EXPECT_EQ(p.focused_id(), 1);
  p.update(keys(false), 520);
  p.update(keys(true), 540);
  EXPECT_EQ(p.focused_id(), 3) << "Tab on the last entry wraps to the first";
}

TEST(Panel, EnterInTextBoxesWithAdvanceAndSubmit) {
  const struct {
    const char* name;
    bool advances;
    int submit;
    int start;
    int focused_after;
    std::vector<std::string> events;
    bool unclaimed;
  } cases[] = {
      {"advance onto the submit button clicks it", true, 4, 2, 4, {"feedback 4", "click 4"}, false},
      {"advance elsewhere only moves", true, 4, 1, 2, {}, false},
      {"no advance, submit clicks", false, 4, 1, 1, {"feedback 4", "click 4"}, false},
      {"no advance, no submit: nothing", false, -1, 1, 1, {}, false},
  };
  for (const auto& c : cases) {
    cc::panel p;
    Log log;
    p.append_child(std::make_unique<cc::textbox>(1, cc::rectangle{0, 0, 10, 10}, 10));
    p.append_child(std::make_unique<cc::textbox>(2, cc::rectangle{0, 20, 10, 10}, 10));
    auto b = std::make_unique<cc::button>(4, cc::rectangle{0, 40, 10, 10});
    b->set_on_click([&log](int i) { log.events.push_back("click " + std::to_string(i)); });
    b->set_click_feedback([&log] { log.events.push_back("feedback 4"); });
    p.append_child(std::move(b));
    p.set_enter_advances(c.advances);
    p.set_submit_id(c.submit);
    p.set_focus_order({1, 2, 4});
    p.set_focus(c.start);
    cc::input_snapshot enter;
    enter.enter = true;
    p.update(enter, 0);
    EXPECT_EQ(p.focused_id(), c.focused_after) << c.name;
    EXPECT_EQ(log.events, c.events) << c.name;
    EXPECT_EQ(p.enter_pressed(), c.unclaimed) << c.name;
  }
}

TEST(Panel, EnterWithNothingToTakeItIsUnclaimedForOneFrame) {
  cc::panel p;
  cc::input_snapshot enter;
  enter.enter = true;
  p.update(enter, 0);
  EXPECT_TRUE(p.enter_pressed());
  p.update(enter, 16);
  EXPECT_FALSE(p.enter_pressed()) << "still held is no new edge";
}

TEST(Panel, ResetInputSwallowsEveryEdge) {
  cc::panel p;
  Log log;
  add_buttons(p, log, 2);
  p.set_focus_order({});
  cc::input_snapshot now = mouse(5, 5, true);
  now.tab = now.enter = now.escape = true;
  p.reset_input(now);
  p.update(now, 0);
  EXPECT_EQ(p.focused_id(), -1);
  EXPECT_FALSE(p.enter_pressed());
  EXPECT_FALSE(p.escape_pressed());
  EXPECT_FALSE(p.children()[0]->is_held()) << "a press already down is no press";
  p.reset_input(mouse(5, 5, false));
  p.update(mouse(5, 5, false), 10);
  EXPECT_TRUE(log.events.empty());
}

TEST(Panel, TooltipAfterContinuousHoverOfOneControl) {
  cc::panel p;
  Log log;
  add_buttons(p, log, 2);
  p.children()[0]->set_tooltip("first");
  p.children()[1]->set_tooltip("second");
  const struct {
    std::uint32_t ms;
    int x;
    const char* shown;
  } frames[] = {{1000, 5, nullptr},  {1499, 5, nullptr}, {1500, 5, "first"}, {1600, 15, nullptr},
                {2099, 15, nullptr}, {2100, 15, "second"}, {2200, 50, nullptr}, {2300, 15, nullptr}};
  for (const auto& f : frames) {
    p.update(mouse(f.x, 5, false), f.ms);
    if (f.shown == nullptr) {
      EXPECT_EQ(p.current_tooltip(), nullptr) << f.ms;
    } else {
      ASSERT_NE(p.current_tooltip(), nullptr) << f.ms;
      EXPECT_STREQ(p.current_tooltip(), f.shown) << f.ms;
    }
  }
}

TEST(Panel, ClickNeedsPressAndReleaseInsideAndFocusesOnPress) {
  const struct {
    const char* name;
    std::vector<cc::input_snapshot> frames;
    std::vector<std::string> events;
  } cases[] = {
      {"inside", {mouse(5, 5, true), mouse(5, 5, false)}, {"feedback 1", "click 1"}},
      {"dragged out", {mouse(5, 5, true), mouse(50, 5, true), mouse(50, 5, false)}, {}},
      {"dragged in", {mouse(50, 5, true), mouse(5, 5, true), mouse(5, 5, false)}, {}},
      {"onto another button", {mouse(5, 5, true), mouse(15, 5, false)}, {}},
  };
  for (const auto& c : cases) {
    cc::panel p;
    Log log;
    add_buttons(p, log, 2);
    p.set_focus_order({});
    p.set_focus(2);
    for (const auto& f : c.frames) p.update(f, 0);
    EXPECT_EQ(log.events, c.events) << c.name;
  }
  cc::panel p;
  Log log;
  add_buttons(p, log, 2);
  p.set_focus_order({});
  p.set_focus(2);
  p.update(mouse(50, 50, true), 0);
  EXPECT_EQ(p.focused_id(), 2) << "a press on nothing focusable keeps the focus";
  p.update(mouse(50, 50, false), 1);
  p.update(mouse(5, 5, true), 2);
  EXPECT_EQ(p.focused_id(), 1) << "focus moves on the press";
  EXPECT_TRUE(log.events.empty()) << "the click waits for the release";
}

TEST(Panel, SpaceAndEnterActivateTheFocusedButtonWithFeedbackFirst) {
  cc::panel p;
  Log log;
  add_buttons(p, log, 2);
  p.set_focus_order({});
  p.set_focus(2);
  cc::input_snapshot s;
  s.space = true;
  p.update(s, 0);
  s = {};
  s.enter = true;
  p.update(s, 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"feedback 2", "click 2", "feedback 2", "click 2"}));
}

TEST(Panel, FocusFollowsMouseOnlyWhenAsked) {
  for (bool follows : {false, true}) {
    cc::panel p;
    Log log;
    add_buttons(p, log, 2);
    p.set_focus_follows_mouse(follows);
    p.set_focus_order({});
    p.update(mouse(15, 5, false), 0);
    EXPECT_EQ(p.focused_id(), follows ? 2 : -1);
  }
}

TEST(Panel, ToggleButtonStepsByClickAndHeldArrow) {
  cc::panel p;
  std::vector<int> steps;
  auto t = std::make_unique<cc::toggle_button>(5, cc::rectangle{0, 0, 20, 10});
  t->set_on_step([&steps](int, int step) { steps.push_back(step); });
  p.append_child(std::move(t));
  p.update(mouse(15, 5, true), 0);
  p.update(mouse(15, 5, false), 1);
  EXPECT_EQ(steps, (std::vector<int>{1}));
  p.set_focus_order({5});
  p.set_focus(5);
  cc::input_snapshot left = mouse(100, 100, false);
  left.left = true;
  for (std::uint32_t ms : {10u, 300u, 410u, 489u, 490u}) p.update(left, ms);
  EXPECT_EQ(steps, (std::vector<int>{1, -1, -1, -1}));
}

TEST(Panel, ClearAndDestroyChildrenLeaveNoReferences) {
  cc::panel p;
  Log log;
  add_buttons(p, log, 3);
  p.set_focus_order({});
  p.set_focus(2);
  p.clear();
  EXPECT_TRUE(p.children().empty());
  EXPECT_EQ(p.focused_id(), -1);
  p.update(keys(true), 0);  // navigation over an emptied list
  EXPECT_EQ(p.focused_id(), -1);
  add_buttons(p, log, 1);
  p.set_focus_order({});
  p.destroy_children();
  EXPECT_EQ(p.focused_id(), -1);
  EXPECT_EQ(p.find_control(1), nullptr);
}

TEST(Control, AnchorsStackingAndScreenRect) {
  cc::panel root;
  root.set_size(800, 600);
  auto row = std::make_unique<cc::control>(10, cc::rectangle{100, 50, 300, 40});
  row->stack_children = 1;
  cc::control* row_ptr = root.append_child(std::move(row));
  auto a = std::make_unique<cc::control>(11, cc::rectangle{0, 0, 30, 10});
  a->stack_gap = 5;
  a->offset_y = 3;
  auto b = std::make_unique<cc::control>(12, cc::rectangle{0, 0, 40, 10});
  b->offset_x = 2;
  auto c = std::make_unique<cc::control>(13, cc::rectangle{7, 8, 40, 10});
  c->unstacked = true;
  c->h_anchor = 3;
  c->offset_x = 10;
  c->v_anchor = 2;
  auto d = std::make_unique<cc::control>(14, cc::rectangle{0, 0, 10, 10});
  row_ptr->append_child(std::move(a));
  row_ptr->append_child(std::move(b));
  row_ptr->append_child(std::move(c));
  row_ptr->append_child(std::move(d));
  EXPECT_EQ(root.find_control(11)->screen_rect(), (cc::rectangle{100, 50, 30, 10}));
  EXPECT_EQ(root.find_control(12)->screen_rect(), (cc::rectangle{137, 50, 40, 10}));
  EXPECT_EQ(root.find_control(13)->screen_rect(), (cc::rectangle{350, 65, 40, 10}));
  EXPECT_EQ(root.find_control(14)->screen_rect(), (cc::rectangle{175, 50, 10, 10}));
  EXPECT_EQ(root.find_control(99), nullptr);
  EXPECT_TRUE(root.find_control(14)->contains(175, 50));
  EXPECT_FALSE(root.find_control(14)->contains(185, 50)) << "right edge is outside";
}

TEST(Control, HiddenSubtreeTakesNoInput) {
  cc::panel p;
  Log log;
  add_buttons(p, log, 1);
  cc::control& b = *p.children()[0];
  p.update(mouse(5, 5, false), 0);
  EXPECT_TRUE(b.is_hovered());
  b.set_visible(false);
  p.update(mouse(5, 5, true), 1);
  EXPECT_FALSE(b.is_hovered());
  EXPECT_FALSE(b.is_held());
}

}  // namespace
