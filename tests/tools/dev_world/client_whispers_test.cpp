// A whisper to a demo character as the client sends it (the name, then the
// words) and the answers through the game's own message entry: the whispers
// window then holds the conversation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_whispers.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/client_in_world.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientWhispers : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    record.name = "Alba";
    ChatManager::instance().clear_lines();
    ChatManager::instance().whisper_partners.clear();
  }
  void TearDown() override {
    ChatManager::instance().clear_lines();
    ClientWithBag::TearDown();
  }
  // One chat line of Alba's to the server; its answers go to the game.
  void say(const std::string& text) {
    const auto request = make_chat_plain(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y),
                                         "Alba", text);
    const dw::Reply reply = service->handle(connection, Bytes(request.begin(), request.end()), 0);
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
};

TEST_F(ClientWhispers, AReplyToADemoCharacterComesBackAsAConversation) {
  // What the whispers window's send hands over: the recipient, then the line.
  game.whisper_target_queue.push_back("Bram");
  say("/to Bram");
  say("see you at the well");

  DialogManager& windows = *get_game_screen()->dialogs();
  windows.enable_dialog(DialogBox_Whispers::kId, 0, 0, 0, nullptr);
  auto& w = *dynamic_cast<DialogBox_Whispers*>(windows.get_dialog(DialogBox_Whispers::kId));
  EXPECT_EQ(w.selected_user, "Bram");
  const WhisperConversations found = w.collect_conversations();
  EXPECT_EQ(found.partners, std::vector<std::string>{"Bram"});
  ASSERT_EQ(found.messages.size(), 2u);
  EXPECT_TRUE(found.messages[0].outgoing);
  EXPECT_EQ(found.messages[0].text, ": see you at the well");
  EXPECT_EQ(found.messages[1].prefix, "Bram");
  EXPECT_FALSE(found.messages[1].outgoing);
}

}  // namespace
