// The chat window drawn by the program's own renderer (Xvfb): folded it
// leaves the world bare, expanded it draws its frame's outline in the
// window's grey-blue.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

class ChatWindowGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override { start_game(); }
  void TearDown() override { stop_game(); }
};

TEST_F(ChatWindowGl, TheExpandedFrameHasItsOutlineAndTheIdleOneNone) {
  DialogBox_ChatHistory* chat = chat_history_window(get_game_screen()->dialogs());
  ASSERT_NE(chat, nullptr);
  ChatManager::instance().clear_lines();
  const auto outline_at = [&](const sf::Image& shot) { return pixel_at(shot, 0, chat->y + 40); };

  chat->expanded = false;
  const sf::Color idle = outline_at(shot_of(*chat, 700, 100));
  EXPECT_EQ(idle, sf::Color(0, 0, 0)) << "an idle window draws no frame";

  chat->expanded = true;
  const sf::Color edge = outline_at(shot_of(*chat, 700, 100));
  EXPECT_EQ(edge, sf::Color(0x5C, 0x58, 0x4E)) << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
}

}  // namespace
