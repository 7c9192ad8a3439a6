// The whispers and ignore-list windows in the running game screen, beside
// the chat window: the chat fixture's recording renderer and texts (6 px a
// byte), typing and Enter as the game screen takes them from the player.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_ignore_list.h"
#include "client/windows/chat/dialog_box_whispers.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/chat/chat_messages.h"
#include "tests/client/windows/chat/chat_window_fixture.h"

namespace qm::test {

class ChatSideWindow : public ChatWindow {
 protected:
  ChatSideWindow() { forget_people(); }
  ~ChatSideWindow() override { forget_people(); }

  static void forget_people() {
    ChatManager& chat = ChatManager::instance();
    chat.whisper_partners.clear();
    const std::vector<std::string> names = chat.ignored();
    for (const std::string& name : names) chat.remove_ignored(name);
  }

  DialogBox_Whispers& whispers() { return window<DialogBox_Whispers>(DialogBox_Whispers::kId); }
  DialogBox_IgnoreList& ignore_list() { return window<DialogBox_IgnoreList>(DialogBox_IgnoreList::kId); }
  void open(int id) { dialogs().enable_dialog(id, 0, 0, 0, nullptr); }

  // A whisper line of the Whisper tab (kind 20) as the chat receives it.
  void whisper(const std::string& text, const std::string& partner = {}) {
    ChatManager::instance().add_line(text, 20, nullptr, 0, partner, 0);
  }
  // One frame of `window` alone with the mouse at (mx, my).
  void draw_window(IDialogBox& window, int mx = 0, int my = 0) {
    texts.clear();
    recorded().shapes.clear();
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    window.on_draw();
  }
  // The texts drawn at exactly (x, y).
  std::vector<std::string> texts_at(int x, int y) const {
    std::vector<std::string> out;
    for (const RecordedText& t : texts.texts()) {
      if (t.x == x && t.y == y) out.push_back(t.text);
    }
    return out;
  }
  // The chat texts among `sent` (the text after the 22-byte head).
  static std::vector<std::string> chat_texts(const std::vector<Bytes>& sent) {
    std::vector<std::string> out;
    for (const Bytes& m : sent) {
      if (m.size() > 22 && u32_at(m, 0) == kMsgChatPlain) out.emplace_back(reinterpret_cast<const char*>(m.data() + 22));
    }
    return out;
  }
};

}  // namespace qm::test
