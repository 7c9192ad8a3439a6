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
#include "client/windows/chat/dialog_box_chat_history.h"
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

TEST_F(ChatInputBar, TheLineSitsInTheChatWindowsInputField) {
  ConfigManager::get().display.toggleToChat = false;
  qm::shared::render::get_input()->begin_frame();
  type('h');
  type('i');
  frame();
  frame();
  text_input_manager& box = text_input_manager::instance();
  ASSERT_TRUE(box.is_bound_to(game.chat_input));
  EXPECT_EQ(box.get_text(), "hi");

  const DialogBox_ChatHistory* chat = chat_history_window(screen->dialogs());
  ASSERT_NE(chat, nullptr);
  ASSERT_GT(chat->input_field.w, 0);
  ASSERT_NE(box.active_box, nullptr);
  const cc::rectangle at = box.active_box->rect();
  // The window names the channel, so the line shows no label of its own.
  EXPECT_TRUE(box.badge_shown);
  EXPECT_EQ(at.x, chat->input_field.x);
  EXPECT_GE(at.y, chat->input_field.y);
  EXPECT_LT(at.y, chat->input_field.y + chat->input_field.h);
  // The buttons sit in the field's right end, the text held clear of them.
  EXPECT_EQ(screen->emoji_button.x + screen->emoji_button.width, chat->input_field.x + chat->input_field.w - 1);
  EXPECT_EQ(at.x + at.w - box.badge_reserve, screen->emoji_button.x - 4);
  EXPECT_FALSE(filled(274, 511, 250, 22, 200)) << "no free bar while the window hosts the line";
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
