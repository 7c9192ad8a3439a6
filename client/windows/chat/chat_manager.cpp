#include "client/windows/chat/chat_manager.h"

ChatManager& ChatManager::instance() {
  static ChatManager manager;
  return manager;
}

void ChatManager::reset() {
  active_ = true;
  lines_.clear();
}

void ChatManager::shutdown() {
  active_ = false;
  lines_.clear();
}

void ChatManager::add_wrapped_line(const std::string& text) {
  lines_.push_back(ChatLine{0, text, text, 0});
}

void ChatManager::replace_line(std::int32_t id, const std::string& text,
                               const std::string& original, std::int32_t value) {
  for (ChatLine& line : lines_) {
    if (line.id == id) {
      line.text = text;
      line.original = original;
      line.value = value;
    }
  }
}
