// A notice over the world, drawn by the program's own renderer (Xvfb) when the
// game screen renders its frame: a code-10 line shows in its light green.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "client/windows/chat/event_message_log.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class EventMessageLogGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    EventMessageLog::instance().clear();
  }
  void TearDown() override {
    EventMessageLog::instance().clear();
    stop_game();
  }

  // Pixels of exactly that colour in the left half of a frame of the screen.
  int pixels_of(const sf::Color& colour) {
    const sf::Image shot = shot_drawing(700, 20, [] { get_game_screen()->on_render(); });
    int found = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 400; ++x) found += pixel_at(shot, x, y) == colour ? 1 : 0;
    }
    return found;
  }
};

TEST_F(EventMessageLogGl, ACodeTenNoticeIsDrawnInItsGreenOverTheWorld) {
  const sf::Color green(150, 255, 150);
  EXPECT_EQ(pixels_of(green), 0) << "nothing of that colour without the notice";
  game.add_event_message("WWWW MMMM HHHH", 10, true);
  EXPECT_GT(pixels_of(green), 10);
  now += EventMessageLog::kShownMs;
  EXPECT_EQ(pixels_of(green), 0) << "gone after five seconds";
}

}  // namespace
