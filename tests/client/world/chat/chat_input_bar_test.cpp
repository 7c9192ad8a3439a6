// The chat input bar as the game draws it: a typed character arrives through
// the game's window events, the frame runs, and the bar, its emoji button and
// the text box sit where the bar's layout puts them; a tap on the emoji button
// is the bar's, not the world's.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/render/window_event_handler.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/textbox.h"
#include "client/world/commands/motion_messages.h"
#include "tests/client/world/chat/chat_test_support.h"
#include "tests/support/recording_backend.h"

namespace {

class ChatInputBar : public qm::test::ChatNetTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.ok());
    ChatNetTest::SetUp();
    game.renderer = qm::shared::render::get_renderer();
    qm::shared::render::get_input()->set_active(true);
  }
  void TearDown() override {
    game.renderer = nullptr;
    ChatNetTest::TearDown();
  }
  // A character typed on the keyboard, as the window hands it to the game.
  void type(char c) {
    game.on_window_message({}, qm::shared::render::kCharMessage,
                           static_cast<std::uintptr_t>(static_cast<unsigned char>(c)), 0);
  }
  void frame() {
    game.now_ms += 16;
    game.update();
    GameModeManager::instance().render();
  }
  bool filled(int x, int y, int w, int h, int alpha) const {
    const std::string want = "renderer.fill_rect " + std::to_string(x) + "," + std::to_string(y) +
                             " " + std::to_string(w) + "x" + std::to_string(h) + " a" +
                             std::to_string(alpha);
    return record->find(want) != nullptr;
  }

  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope renderer{record};
};

TEST_F(ChatInputBar, AShortLineSitsCentredAboveTheFootOfTheScreen) {
  ConfigManager::get().display.toggleToChat = false;
  qm::shared::render::get_input()->begin_frame();
  type('h');
  type('i');
  frame();
  text_input_manager& box = text_input_manager::instance();
  ASSERT_TRUE(box.is_bound_to(game.chat_input));
  EXPECT_EQ(box.get_text(), "hi");

  // 800 x 600: a short line gives the least width, 250, centred; the bar's
  // top is 89 pixels above the foot, 22 high.
  EXPECT_TRUE(filled(274, 511, 250, 22, 200));
  // The buttons end 30 pixels inside the bar's right edge.
  EXPECT_EQ(screen->emoji_button.x, 274 + 250 - 30 - 16);
  EXPECT_EQ(screen->emoji_button.y, 514);
  EXPECT_EQ(screen->emoji_button.width, 16);
  EXPECT_EQ(screen->emoji_button.height, 16);
  // The text starts 10 pixels in, centred on the bar's height.
  int line = qm::shared::text::get_line_height(0, 0);
  if (line <= 0) line = qm::shared::text::kBitmapLineHeight;
  ASSERT_NE(box.active_box, nullptr);
  const cc::rectangle at = box.active_box->rect();
  EXPECT_EQ(at.x, 284);
  EXPECT_EQ(at.y, 511 + (22 - line) / 2);
  // The text, held 50 px inside the box, stops 4 px short of the button.
  EXPECT_EQ(at.x + at.w - 50, screen->emoji_button.x - 4);
}

TEST_F(ChatInputBar, ATapOnTheEmojiButtonOpensThePanelAndNotAStep) {
  ConfigManager::get().display.toggleToChat = false;
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  input->begin_frame();
  type('a');
  frame();
  ASSERT_GT(screen->emoji_button.width, 0);
  const int x = screen->emoji_button.x + 8;
  const int y = screen->emoji_button.y + 8;
  server.clear_received();
  input->begin_frame();
  game.on_mouse_down(0, x, y);
  game.on_mouse_up(0, x, y);
  frame();
  EXPECT_EQ(screen->emoji_panel_open, 1);
  EXPECT_TRUE(sent({kMotionRequestId}).empty());
}

}  // namespace
