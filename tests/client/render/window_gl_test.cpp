// The window under a real X server (Xvfb): events in game terms, limits handed
// to the renderer, full screen and the cursor clip.
#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_input.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sfml_window.h"

namespace {

using namespace qm::shared::render;

// Turns the calls into short strings in one list, so a test compares the order, the kind and the
// values of events together.
class RecordingHandler : public IWindowEventHandler {
 public:
  std::vector<std::string> calls;
  bool close_on_close = false;

  void on_close() override {
    calls.push_back("close");
    // Closes the window from inside its own event callback, so dispatch_event has to cope with the
    // window being gone when the handler returns.
    if (close_on_close) close_window();
  }
  void on_focus(bool gained) override { calls.push_back(gained ? "focus+" : "focus-"); }
  void on_resize(int w, int h) override { calls.push_back("resize " + pair(w, h)); }
  void on_key_down(int key) override { calls.push_back("down " + std::to_string(key)); }
  void on_key_up(int key) override { calls.push_back("up " + std::to_string(key)); }
  void on_mouse_move(int x, int y) override { calls.push_back("move " + pair(x, y)); }
  void on_mouse_down(int b, int x, int y) override {
    calls.push_back("press " + std::to_string(b) + " " + pair(x, y));
  }
  void on_mouse_up(int b, int x, int y) override {
    calls.push_back("release " + std::to_string(b) + " " + pair(x, y));
  }
  void on_mouse_wheel(int d, int x, int y) override {
    calls.push_back("wheel " + std::to_string(d) + " " + pair(x, y));
  }
  bool on_message(unsigned, std::uintptr_t, std::intptr_t) override { return false; }
  // Keeps the message number and the first parameter and answers that it was handled. on_message
  // above records nothing.
  bool on_window_message(NativeHandle, unsigned message, std::uintptr_t wparam,
                         std::intptr_t) override {
    calls.push_back("message " + std::to_string(message) + " " + std::to_string(wparam));
    return true;
  }

 private:
  static std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
};

sf::Event key_event(sf::Event::EventType type, sf::Keyboard::Key code) {
  // The braces zero the event, so alt, control and the other modifier flags are off unless a test
  // sets them.
  sf::Event e{};
  e.type = type;
  e.key.code = code;
  return e;
}

sf::Event mouse_move(int x, int y) {
  sf::Event e{};
  e.type = sf::Event::MouseMoved;
  e.mouseMove.x = x;
  e.mouseMove.y = y;
  return e;
}

sf::Event mouse_button(sf::Event::EventType type, sf::Mouse::Button button, int x, int y) {
  sf::Event e{};
  e.type = type;
  e.mouseButton.button = button;
  e.mouseButton.x = x;
  e.mouseButton.y = y;
  return e;
}

sf::Event wheel(float delta, int x, int y) {
  sf::Event e{};
  e.type = sf::Event::MouseWheelScrolled;
  e.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
  e.mouseWheelScroll.delta = delta;
  e.mouseWheelScroll.x = x;
  e.mouseWheelScroll.y = y;
  return e;
}

sf::Event simple(sf::Event::EventType type) {
  sf::Event e{};
  e.type = type;
  return e;
}

class WindowGl : public ::testing::Test {
 protected:
  void open(int width, int height) {
    // The window object comes first, then its size, then the real window, which is thus opened at
    // the wanted size.
    create_window();
    window = sfml_window();
    window->set_size(width, height, true);
    ASSERT_TRUE(open_window());
  }
  void TearDown() override {
    // The renderer goes before the window it draws to. Tests that made neither also come through
    // here.
    destroy_renderer();
    destroy_window();
  }

  // Borrowed from the backend; destroy_window() ends its life.
  SFMLWindow* window = nullptr;
};

TEST_F(WindowGl, EventsReachTheHandlerInGameTerms) {
  // The 800 by 600 game is scaled by 1080 / 600 = 1.8 to 1440 by 1080, which leaves bars of 240 on
  // the left and right. The middle, (960, 540), is (400, 300) in the game.
  open(1920, 1080);
  ASSERT_EQ(window->render_window().getSize(), sf::Vector2u(1920, 1080));
  RecordingHandler handler;
  window->set_event_handler(&handler);

  const sf::Event events[] = {
      key_event(sf::Event::KeyPressed, sf::Keyboard::LShift),
      key_event(sf::Event::KeyPressed, sf::Keyboard::A),
      key_event(sf::Event::KeyReleased, sf::Keyboard::A),
      key_event(sf::Event::KeyPressed, sf::Keyboard::F13),
      mouse_move(240, 0),
      mouse_move(1679, 1079),
      mouse_move(100, 500),
      mouse_button(sf::Event::MouseButtonPressed, sf::Mouse::Right, 960, 540),
      mouse_button(sf::Event::MouseButtonReleased, sf::Mouse::XButton1, 960, 540),
      mouse_button(sf::Event::MouseButtonPressed, sf::Mouse::Middle, 240, 0),
      wheel(1.0f, 960, 540),
      wheel(-0.5f, 960, 540),
  };
  for (const sf::Event& e : events) EXPECT_TRUE(window->dispatch_event(e));
  sf::Event text{};
  text.type = sf::Event::TextEntered;
  text.text.unicode = 0xE9;
  window->dispatch_event(text);

  // Mouse positions lose the bar, are divided by 1.8 and cut down: 1679 gives 1439 / 1.8 = 799.
  // Over the left bar x is held at 0, and 500 / 1.8 gives 277. F13 has no game key and arrives as
  // 0, a wheel step counts 120, and the character 0xE9 arrives as message 258 with 233.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{
                               "down 160", "down 65", "up 65", "down 0", "move 0,0", "move 799,599",
                               "move 0,277", "press 1 400,300", "release 0 400,300",
                               "press 2 0,0", "wheel 120 400,300", "wheel -60 400,300",
                               "message 258 233"}));
}

TEST_F(WindowGl, ClosingNeedsAHandlerThatCloses) {
  open(800, 600);
  // With no handler there is nobody to decide, so the request is dropped and the window stays.
  EXPECT_TRUE(window->dispatch_event(simple(sf::Event::Closed)));
  EXPECT_TRUE(window->is_open());

  RecordingHandler handler;
  window->set_event_handler(&handler);
  EXPECT_TRUE(window->dispatch_event(simple(sf::Event::Closed)));  // the handler kept it open
  EXPECT_TRUE(window->is_open());

  handler.close_on_close = true;
  // dispatch_event answers whether the window is still open, which tells the caller to stop.
  EXPECT_FALSE(window->dispatch_event(simple(sf::Event::Closed)));
  EXPECT_FALSE(window->is_open());
  EXPECT_FALSE(window->process_events());
}

TEST_F(WindowGl, AltF4AsksToCloseAfterTheKey) {
  open(800, 600);
  RecordingHandler handler;
  window->set_event_handler(&handler);
  struct Case {
    bool alt;
    bool control;
    bool close_on_close;
    std::vector<std::string> calls;
    bool open_after;
  };
  // Alt alone asks to close; with control held as well, F4 is an ordinary key. The key itself is
  // reported first in either case. The row that really closes the window comes last, as the rows
  // share one window.
  const Case cases[] = {
      {false, false, true, {"down 115"}, true},
      {true, true, true, {"down 115"}, true},
      // The handler may keep the window (in the world it starts the logout).
      {true, false, false, {"down 115", "close"}, true},
      {true, false, true, {"down 115", "close"}, false},
  };
  for (const Case& c : cases) {
    // The handler is shared by the rows, so the list starts empty for each.
    handler.calls.clear();
    handler.close_on_close = c.close_on_close;
    sf::Event press = key_event(sf::Event::KeyPressed, sf::Keyboard::F4);
    press.key.alt = c.alt;
    press.key.control = c.control;
    EXPECT_EQ(window->dispatch_event(press), c.open_after);
    EXPECT_EQ(handler.calls, c.calls);
    EXPECT_EQ(window->is_open(), c.open_after);
  }
}

TEST_F(WindowGl, BackgroundLimitFollowsFocus) {
  open(800, 600);
  ASSERT_TRUE(create_renderer(0));
  SFMLRenderer* renderer = sfml_renderer();
  window->set_fps_limit(60);
  EXPECT_EQ(renderer->get_frame_limit(), 60);
  // The period is cut to whole microseconds: 1000000 / 60 = 16666, that is 16666000 ns.
  EXPECT_EQ(renderer->get_frame_period_ns(), 16666000);

  // Zero means no separate background limit, so losing focus leaves 60 in force.
  window->set_background_fps_limit(0);
  window->dispatch_event(simple(sf::Event::LostFocus));
  EXPECT_EQ(renderer->get_frame_limit(), 60);
  EXPECT_FALSE(window->has_focus());

  window->set_background_fps_limit(5);
  window->dispatch_event(simple(sf::Event::LostFocus));
  EXPECT_EQ(renderer->get_frame_limit(), 5);
  // One second divided by 5.
  EXPECT_EQ(renderer->get_frame_period_ns(), 200000000);
  window->dispatch_event(simple(sf::Event::GainedFocus));
  EXPECT_EQ(renderer->get_frame_limit(), 60);

  window->set_vsync(true);  // the monitor's rate, 60 when it cannot be read
  window->dispatch_event(simple(sf::Event::LostFocus));
  window->dispatch_event(simple(sf::Event::GainedFocus));
  EXPECT_EQ(renderer->get_frame_limit(), 60);
  // Negative limits are stored as 0, the value for no background limit.
  window->set_background_fps_limit(-3);
  EXPECT_EQ(window->get_background_fps_limit(), 0);
}

TEST_F(WindowGl, FullScreenCoversTheScreenAndClipsTheCursorToTheLetterbox) {
  open(800, 600);
  const sf::Vector2u screen(sf::VideoMode::getDesktopMode().width,
                            sf::VideoMode::getDesktopMode().height);
  // Without stretching, the picture keeps its shape and leaves bars, and the cursor is held inside
  // the picture.
  window->set_stretch(false);
  window->set_fullscreen(true);
  EXPECT_TRUE(window->is_fullscreen());
  EXPECT_EQ(window->render_window().getSize(), screen);
  ASSERT_TRUE(window->cursor_clip().has_value());
  // The exact clip is known for this screen size only: 240 to 240 + 1440 = 1680. On other screens
  // the test just asks for a clip to exist.
  if (screen == sf::Vector2u(1920, 1080)) {
    EXPECT_EQ(*window->cursor_clip(), (platform::Rect{240, 0, 1680, 1080}));
  }
  // The input follows the window made anew for the new style.
  EXPECT_EQ(sfml_input()->native_handle(), window->get_native_handle());

  // A stretched picture fills the screen, so there are no bars to keep the cursor out of.
  window->set_stretch(true);
  EXPECT_FALSE(window->cursor_clip().has_value());

  window->set_fullscreen(false);
  // The windowed size must survive the time in full screen.
  EXPECT_EQ(window->get_width(), 800u);
  EXPECT_EQ(window->get_height(), 600u);
  EXPECT_EQ(window->render_window().getSize(), sf::Vector2u(800, 600));
  EXPECT_FALSE(window->cursor_clip().has_value());
}

TEST_F(WindowGl, BorderlessChangeWaitsWhileFullScreen) {
  create_window();
  window = sfml_window();
  window->set_fullscreen(true);
  // Set before opening, so that the later switch to borderless is a real change.
  window->set_borderless(false);
  ASSERT_TRUE(open_window());
  const auto handle = window->get_native_handle();
  window->set_borderless(true);
  // An equal handle shows that the window was not made anew.
  EXPECT_EQ(window->get_native_handle(), handle);  // only stored
  EXPECT_TRUE(window->is_borderless());
}

TEST_F(WindowGl, FailedOpenLeavesNoWindowAndMessageBoxStillWorks) {
  // create_window() was not called here, so opening has no window object to work on.
  EXPECT_FALSE(open_window());  // nothing to open yet
  EXPECT_EQ(get_window(), nullptr);
  // The message box must work without a window, so that a failed start can still be reported.
  EXPECT_EQ(show_message_box("ERROR", "no window"), 1);
}

}  // namespace
