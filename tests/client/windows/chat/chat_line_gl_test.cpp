// The chat line drawn by the program's own renderer (Xvfb): typed as a
// player types, through the game's window events and its frame, the line
// shows its channel label in the channel's colour and a caret whose
// brightness pulses with the clock; copy and paste go through the system
// clipboard.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <initializer_list>
#include <iterator>
#include <string>

#include "client/core/application.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/render/window_event_handler.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

namespace render = qm::shared::render;
namespace text = qm::shared::text;

class ChatLineGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    start_game();
    ConfigManager::get().display.toggleToChat = false;
    // The window has the focus the player types into, whatever the display
    // shared with other tests decided: typed characters are dropped without it.
    game.on_event(render::WindowEvent::focus(true));
  }
  void TearDown() override {
    text_input_manager::end_input();
    stop_game();
  }
  void type(const std::string& line) {
    for (char c : line) {
      game.on_window_message({}, render::kCharMessage,
                             static_cast<std::uintptr_t>(static_cast<unsigned char>(c)), 0);
    }
  }
  // One frame of the game at `at` ms, the screen drawn over black.
  sf::Image frame_at(std::int64_t at) {
    now = at;
    render::get_input()->begin_frame();
    game.update();
    renderer->begin_frame();
    const render::RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
    GameModeManager::instance().render();
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  // Keys pressed in order and let go back to back, as the window hands them
  // to the game, in one frame; then a frame without them.
  void tap(std::initializer_list<int> keys) {
    render::get_input()->begin_frame();
    for (int k : keys) game.on_key_down(k);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) game.on_key_up(*it);
    game.update();
    render::get_input()->begin_frame();
    game.update();
  }
  static int width_of(const char* s) {
    return static_cast<int>(text::measure_text(0, s, 0, false) & 0xFFFFFFFFu);
  }
};

TEST_F(ChatLineGl, TheLabelInItsColourAndAPulsingCaret) {
  type("!hi");
  // 300 ms into the caret's 1200 ms pulse: at its brightest.
  const sf::Image bright = frame_at(120300);
  text_input_manager& box = text_input_manager::instance();
  ASSERT_TRUE(box.is_bound_to(game.chat_input));
  ASSERT_EQ(game.chat_input, "!hi");
  const cc::rectangle r = box.active_box->screen_rect();
  const int line = text::get_line_height(0, 0);
  ASSERT_GT(line, 4);
  ASSERT_GT(width_of("!hi"), 0) << "no font to draw with";

  // The chat window hosts the line: its channel bar names the channel in
  // the channel's red (220, 80, 80), and the line keeps its "!".
  const DialogBox_ChatHistory* chat = chat_history_window(get_game_screen()->dialogs());
  ASSERT_NE(chat, nullptr);
  EXPECT_TRUE(box.badge_shown);
  const DialogBox_ChatHistory::HitRect& badge = chat->channel_button;
  bool red = false;
  for (int y = badge.y; y < badge.y + badge.h && !red; ++y) {
    for (int x = badge.x; x < badge.x + badge.w && !red; ++x) {
      const sf::Color c = pixel_at(bright, x, y);
      red = c.r > 150 && c.g < 110 && c.b < 110;
    }
  }
  EXPECT_TRUE(red) << "the Global badge in its colour";

  const int caret_x = r.x + width_of("!hi") + 1;
  const int caret_y = r.y + line / 2;
  const sf::Color lit = pixel_at(bright, caret_x, caret_y);
  // 900 ms in: the dimmest, alpha 70 of white.
  const sf::Color dim = pixel_at(frame_at(120900), caret_x, caret_y);
  EXPECT_GT(lit.r, 220) << int(lit.r) << "," << int(lit.g) << "," << int(lit.b);
  EXPECT_LT(dim.r, 130) << int(dim.r) << "," << int(dim.g) << "," << int(dim.b);
  EXPECT_EQ(lit.r, lit.b) << "white";
}

TEST_F(ChatLineGl, CopyAndPasteGoThroughTheClipboard) {
  type("ab");
  game.update();
  ASSERT_EQ(game.chat_input, "ab");
  tap({162, 'A'});
  tap({162, 'C'});
  tap({35});  // End
  tap({162, 'V'});
  EXPECT_EQ(game.chat_input, "abab");
  EXPECT_EQ(render::get_input()->get_clipboard(), "ab");
}

}  // namespace
