// The titled window the game opens keeps the logical screen's shape when the
// player drags its size, under a real X server (Xvfb).
#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_window.h"
#include "tests/client/game_fixture.h"

namespace {

namespace render = qm::shared::render;

sf::Event resized(int width, int height) {
  sf::Event e{};
  e.type = sf::Event::Resized;
  e.size.width = static_cast<unsigned>(width);
  e.size.height = static_cast<unsigned>(height);
  return e;
}

class WindowSizingGl : public ::testing::Test {
 protected:
  // The game's own start-up with the window style the settings ask for.
  void start(bool borderless) {
    home.write_settings(std::string(R"({"window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "captureMouse": false, "borderless": )") +
                        (borderless ? "true" : "false") + "}}");
    game.set_window(render::create_window());
    ASSERT_TRUE(game.initialize());
    ASSERT_TRUE(render::open_window());
    window = render::sfml_window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->is_borderless(), borderless);
  }
  void TearDown() override {
    render::destroy_renderer();
    render::destroy_window();
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  render::SFMLWindow* window = nullptr;
};

TEST_F(WindowSizingGl, DraggedTitledWindowKeepsTheScreenShape) {
  start(false);
  struct Case {
    int drag_w, drag_h;  // what the desktop reports after the drag
    int want_w, want_h;
  } cases[] = {
      {1000, 700, 1000, 750},  // corner: the width leads
      {1000, 600, 800, 600},   // bottom edge alone: the height leads
      {800, 450, 600, 450},    // bottom edge again, from the 800 wide window
      {1203, 800, 1203, 902},  // the height is truncated, not rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.drag_w) + "x" + std::to_string(c.drag_h));
    ASSERT_TRUE(window->dispatch_event(resized(c.drag_w, c.drag_h)));
    EXPECT_EQ(window->get_width(), static_cast<unsigned>(c.want_w));
    EXPECT_EQ(window->get_height(), static_cast<unsigned>(c.want_h));
    const sf::Vector2u real = window->render_window().getSize();
    EXPECT_EQ(real.x, static_cast<unsigned>(c.want_w));
    EXPECT_EQ(real.y, static_cast<unsigned>(c.want_h));
  }
}

TEST_F(WindowSizingGl, BorderlessWindowTakesTheSizeItIsGiven) {
  start(true);
  ASSERT_TRUE(window->dispatch_event(resized(1000, 700)));
  EXPECT_EQ(window->get_width(), 1000u);
  EXPECT_EQ(window->get_height(), 700u);
}

}  // namespace
