// The commands themselves register here as the chat line's handlers arrive.
#include "client/windows/chat/chat_command_registry.h"

ChatCommandRegistry& ChatCommandRegistry::instance() {
  static ChatCommandRegistry registry;
  return registry;
}

void ChatCommandRegistry::init(CGame* game) {
  if (initialised_) return;
  game_ = game;
  initialised_ = true;
}

bool ChatCommandRegistry::dispatch(const char*) { return false; }
