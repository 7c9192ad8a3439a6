// A scaled window under the game's own renderer (Xvfb): what it draws lands
// where a click on it is mapped.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sfml_window.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/window_scale.h"
#include "tests/client/game_fixture.h"

namespace {

namespace render = qm::shared::render;

// Draws a scaled window with the real renderer, reads pixels back from the back buffer and sends
// real window events at the same points, so that drawing and click mapping are checked against
// each other. Both go through WindowScaleScope: while one is active it zooms what is drawn and
// maps the mouse about the window's corner. The scale comes from the f5ScalePct setting, which
// each test sets before it opens a scope.
constexpr render::RgbaColor kRed{255, 0, 0, 255};
constexpr render::RgbaColor kGreen{0, 255, 0, 255};

// Builds a left-button event; the event is zeroed first, so fields not set here have known values.
sf::Event button(sf::Event::EventType type, int x, int y) {
  sf::Event e{};
  e.type = type;
  e.mouseButton.button = sf::Mouse::Left;
  e.mouseButton.x = x;
  e.mouseButton.y = y;
  return e;
}

class WindowScaleGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before initialize() so that the game starts with it. The window has the size of the
    // 800 x 600 logical screen, so a window point and a logical point are the same number.
    home.write_settings(R"({"window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": true, "captureMouse": false}})");
    game.set_window(render::create_window());
    ASSERT_TRUE(game.initialize());
    ASSERT_TRUE(render::open_window());
    ASSERT_TRUE(game.on_start());
    // As the run loop does once start-up is through.
    render::sfml_window()->set_event_handler(&game);
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    saved_pct_ = ConfigManager::get().display.f5ScalePct;
  }
  void TearDown() override {
    // The check covers a SetUp that stopped before the window existed. The handler is removed
    // while the game it points to is still running.
    if (render::sfml_window() != nullptr) render::sfml_window()->set_event_handler(nullptr);
    ConfigManager::get().display.f5ScalePct = saved_pct_;
    window_scale_state() = WindowScaleState{};
    game.on_uninitialize();
    render::destroy_window();
  }

  sf::Image frame() {
    // A render texture has to be finished with display() before its content can be read reliably.
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  // The colour at a logical point of the back buffer, whatever its render scale.
  sf::Color at(const sf::Image& img, int x, int y) const {
    // The back buffer may be larger than the logical screen by a whole factor, so the logical
    // point is multiplied before the pixel is read.
    const int s = renderer->render_scale();
    return img.getPixel(static_cast<unsigned>(x * s), static_cast<unsigned>(y * s));
  }
  // A person's click: press and release at one window point.
  void click(int x, int y) {
    render::SFMLWindow* window = render::sfml_window();
    ASSERT_TRUE(window->dispatch_event(button(sf::Event::MouseButtonPressed, x, y)));
    ASSERT_TRUE(window->dispatch_event(button(sf::Event::MouseButtonReleased, x, y)));
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  render::SFMLRenderer* renderer = nullptr;
  int saved_pct_ = 88;
};

TEST_F(WindowScaleGl, ScaledWindowDrawsWhereItsClicksAreMapped) {
  ConfigManager::get().display.f5ScalePct = 80;
  DialogBox_Placeholder window(1, &game);
  window.set_rect(100, 100, 300, 300);
  renderer->begin_frame();
  {
    // The braces end the zoom before the green square is drawn, which must land at its plain
    // position.
    WindowScaleScope scope(window.x, window.y);
    ASSERT_TRUE(scope.active());
    // A 20 x 20 button at (100, 50) inside the window.
    renderer->fill_rect(window.x + 100, window.y + 50, 20, 20, &kRed);
  }
  renderer->fill_rect(10, 10, 4, 4, &kGreen);
  const sf::Image img = frame();
  // Past the scope nothing is scaled.
  EXPECT_EQ(at(img, 11, 11), sf::Color(0, 255, 0, 255));

  struct Case {
    int x, y;
    bool on_button;
  } cases[] = {
      {182, 142, true},   // 100 + 0.8 x 100, 100 + 0.8 x 50, just inside
      {188, 148, true},  {194, 154, true},
      {205, 155, false},  // where the button sits unscaled
      {215, 165, false}, {175, 145, false}, {188, 160, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(at(img, c.x, c.y) == sf::Color(255, 0, 0, 255), c.on_button);
    click(c.x, c.y);
    WindowScaleScope scope(window.x, window.y);
    // The hit test takes unscaled window coordinates and relies on the scope to map the mouse: a
    // click at 182 becomes 100 + 82 / 0.8 = 202, which lies in 200 to 220.
    EXPECT_EQ(window.is_mouse_in(100, 50, 20, 20), c.on_button);
  }
}

TEST_F(WindowScaleGl, FullSizeWindowIsNeitherZoomedNorMapped) {
  ConfigManager::get().display.f5ScalePct = 100;
  renderer->begin_frame();
  {
    WindowScaleScope scope(100, 100);
    EXPECT_FALSE(scope.active());
    // At 100 percent the scope stays inactive, so the fill keeps its place even though it is drawn
    // inside one.
    renderer->fill_rect(200, 150, 20, 20, &kRed);
  }
  EXPECT_EQ(at(frame(), 205, 155), sf::Color(255, 0, 0, 255));
  EXPECT_FALSE(renderer->zoom().active);
}

}  // namespace
