#include "client/windows/chat/chat_manager.h"

ChatManager& ChatManager::instance() {
  static ChatManager manager;
  return manager;
}

void ChatManager::reset() { active_ = true; }

void ChatManager::shutdown() { active_ = false; }
