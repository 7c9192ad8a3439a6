// The control kit's least forms as screens use them: clicks from a press and
// release inside, the panel's input priming, and titles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_screen.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/text/font_table.h"
#include "client/ui/cc/button.h"
#include "client/ui/cc/panel.h"
#include "client/ui/title_text.h"

namespace {

// Gathers what the button's callbacks report, in the order they fire. The callbacks hold a
// reference to it, so it must stay alive for as long as the panel is updated.
struct Clicks {
  std::vector<std::string> events;
};

// Builds a button with id 7 at (10, 10), 20 wide and 20 high, so (15, 15) is inside and (50, 50)
// outside. Both callbacks write into the same list, which lets a test check that the feedback
// comes before the click.
std::unique_ptr<cc::button> make_button(cc::panel& panel, Clicks& clicks) {
  auto b = std::make_unique<cc::button>(7, 10, 10, 20, 20);
  b->parent = &panel;
  b->set_on_click([&clicks](int id) { clicks.events.push_back("click " + std::to_string(id)); });
  b->set_click_feedback([&clicks] { clicks.events.push_back("feedback"); });
  return b;
}

cc::UiInput at(int x, int y, bool down) {
  cc::UiInput in;
  in.mouse_x = x;
  in.mouse_y = y;
  in.left_button = down;
  return in;
}

// Each case starts with a frame whose button is up, so the next frame shows a real change from up
// to down. The last case ends while the button is still down: a press alone reports nothing, not
// even the feedback.
TEST(ControlKit, ClickNeedsPressAndReleaseInside) {
  const struct {
    const char* name;
    std::vector<cc::UiInput> frames;
    std::vector<std::string> events;
  } cases[] = {
      {"press and release inside", {at(15, 15, false), at(15, 15, true), at(15, 15, false)},
       {"feedback", "click 7"}},
      {"released outside", {at(15, 15, false), at(15, 15, true), at(50, 50, false)}, {}},
      {"pressed outside, released inside", {at(50, 50, false), at(50, 50, true), at(15, 15, false)},
       {}},
      {"held down only", {at(15, 15, false), at(15, 15, true), at(15, 15, true)}, {}},
  };
  for (const auto& c : cases) {
    cc::panel panel;
    Clicks clicks;
    panel.append_child(make_button(panel, clicks));
    // The clock stays at 0 for all frames, so a click must come from the changes between frames
    // and not from time passing.
    for (const auto& f : c.frames) panel.update(f, 0);
    EXPECT_EQ(clicks.events, c.events) << c.name;
  }
}

TEST(ControlKit, HighlightAndHold) {
  cc::panel panel;
  Clicks clicks;
  panel.set_focus_follows_mouse(false);
  panel.append_child(make_button(panel, clicks));
  cc::control& b = *panel.children()[0];
  panel.update(at(15, 15, false), 5);
  EXPECT_TRUE(b.is_highlighted());
  EXPECT_FALSE(b.is_held());
  panel.update(at(15, 15, true), 6);
  EXPECT_TRUE(b.is_held());
  // The pointer leaves the button while the mouse button stays down. Hold and highlight both
  // survive this and drop together on the release outside, one frame later.
  panel.update(at(50, 50, true), 7);
  EXPECT_TRUE(b.is_held()) << "pressed inside and still down";
  EXPECT_TRUE(b.is_highlighted());
  panel.update(at(50, 50, false), 8);
  EXPECT_FALSE(b.is_held());
  EXPECT_FALSE(b.is_highlighted());
  EXPECT_EQ(panel.clock_ms(), 8u);
}

// The outer button is drawn before its child, hence 1 then 2. Hiding the outer one also silences
// the inner one, although the inner one's own visible flag was not touched.
TEST(ControlKit, DrawSkipsHiddenControlsAndTheirChildren) {
  cc::panel panel;
  std::vector<int> drawn;
  auto outer = std::make_unique<cc::button>(1, 0, 0, 5, 5);
  auto inner = std::make_unique<cc::button>(2, 0, 0, 5, 5);
  outer->set_on_draw([&drawn](const cc::control& c) { drawn.push_back(c.id()); });
  inner->set_on_draw([&drawn](const cc::control& c) { drawn.push_back(c.id()); });
  outer->append_child(std::move(inner));
  // The panel takes ownership on append, so a raw pointer is kept to change the button afterwards.
  // It must not be used once destroy_children has run.
  cc::control* outer_ptr = outer.get();
  panel.append_child(std::move(outer));
  panel.draw();
  EXPECT_EQ(drawn, (std::vector<int>{1, 2}));
  drawn.clear();
  outer_ptr->set_enabled(false);
  panel.draw();
  EXPECT_EQ(drawn, (std::vector<int>{1, 2})) << "a disabled control is still drawn (greyed by its screen)";
  drawn.clear();
  outer_ptr->set_visible(false);
  panel.draw();
  EXPECT_TRUE(drawn.empty());
  panel.destroy_children();
  EXPECT_TRUE(panel.children().empty());
}

class PanelScreen : public IGameScreen {
 public:
  PanelScreen() : IGameScreen(nullptr) {}
  void on_initialize() override {}
  void on_update() override { update_panel(panel); }
  void on_render() override {}
  const char* get_name() const override { return "PanelScreen"; }
  using IGameScreen::prime_panel_input;
  cc::panel panel;
};

class PanelSupport : public ::testing::Test {
 protected:
  void SetUp() override { qm::shared::render::install_input_without_window(); }
  void TearDown() override { qm::shared::render::destroy_window(); }
  qm::shared::render::IInput& input() { return *qm::shared::render::get_input(); }
  // One frame of `screen`, then the input's frame edges cleared, as the
  // program's loop does before the next frame's events.
  void frame(PanelScreen& screen) {
    // The screen must read the input before begin_frame clears the edges. In the other order a
    // press fed by the test would lose its edge before the panel saw it.
    screen.on_update();
    input().begin_frame();
  }
};

// The press arrives in the second frame. When it is suppressed there, the third frame shows the
// button down over the control, but that must not count as a new press, so the release in the
// fourth frame reports nothing.
TEST_F(PanelSupport, InputHiddenByAnOverlayNeverBecomesAClick) {
  const struct {
    const char* name;
    bool suppressed_while_pressed;
    std::vector<std::string> events;
  } cases[] = {
      {"open input", false, {"feedback", "click 7"}},
      {"pressed under an overlay", true, {}},
  };
  for (const auto& c : cases) {
    // Each case gets a new input, so no button state or suppression is carried over from the case
    // before.
    qm::shared::render::install_input_without_window();
    PanelScreen screen;
    Clicks clicks;
    screen.panel.append_child(make_button(screen.panel, clicks));
    input().feed_mouse_position(15, 15);
    input().set_suppressed(false);
    frame(screen);
    input().feed_mouse_down(0);
    input().set_suppressed(c.suppressed_while_pressed);
    frame(screen);
    input().set_suppressed(false);
    frame(screen);  // still down, now visible
    input().feed_mouse_up(0);
    frame(screen);
    EXPECT_EQ(clicks.events, c.events) << c.name;
  }
}

TEST_F(PanelSupport, PrimingSwallowsAPressAlreadyDown) {
  PanelScreen screen;
  Clicks clicks;
  screen.panel.append_child(make_button(screen.panel, clicks));
  input().feed_mouse_position(15, 15);
  frame(screen);
  input().feed_mouse_down(0);
  // Priming comes after the press and before the next frame, so the panel takes the button as
  // already down. Without it, this sequence is the one that gives a click in the open input case
  // above.
  screen.prime_panel_input(screen.panel);
  frame(screen);
  input().feed_mouse_up(0);
  frame(screen);
  EXPECT_TRUE(clicks.events.empty());
}

const char* shout(const char* text) {
  // The string is static because the caller gets a pointer into it. The pointer holds only until
  // the next call, which overwrites the text.
  static std::string out;
  out = std::string(text) + "!";
  return out.c_str();
}

TEST(TitleText, TranslatesThenCapitalisesLatinLetters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Loading Data", "LOADING DATA"},
      {"caf\xC3\xA9 \xC3\xB1", "CAF\xC3\x89 \xC3\x91"},      // é ñ
      {"\xC3\xB7 \xC3\xBF", "\xC3\xB7 \xC3\xBF"},              // ÷ and ÿ stay
      {"\xC5\x82\xC4\x85\xC5\xBE", "\xC5\x81\xC4\x84\xC5\xBD"},  // ł ą ž
      {"\xE3\x81\x82 x1", "\xE3\x81\x82 X1"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(to_upper_title(c.in), c.out) << c.in;
  qm::shared::text::set_text_translator(&shout);
  EXPECT_EQ(to_upper_title("tip"), "TIP!");
  // The translator is global to the process, so it is taken out again here. Otherwise later tests
  // would get their titles with the added mark.
  qm::shared::text::set_text_translator(nullptr);
  EXPECT_EQ(to_upper_title(nullptr), "");
}

}  // namespace
