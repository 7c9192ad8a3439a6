// Matching a typed line against the registered command words.
#include "client/windows/chat/chat_command_registry.h"

#include <cstring>
#include <utility>

#include "client/windows/chat/chat_commands.h"

namespace {

// A line starting with "/" is compared with the command words in registration order, and the first
// match alone decides the result, even when it declines the line. Dispatching needs the game that
// init stores and release forgets.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ChatCommandRegistry& ChatCommandRegistry::instance() {
  static ChatCommandRegistry registry;
  return registry;
}

void ChatCommandRegistry::init(CGame* game) {
  if (initialised_ || game == nullptr) return;
  game_ = game;
  // Commands survive release, so a later init with a new game adds no duplicates.
  if (commands_.empty()) {
    for (auto& command : make_builtin_chat_commands()) register_command(std::move(command));
  }
  initialised_ = true;
}

void ChatCommandRegistry::register_command(std::unique_ptr<ChatCommand> command) {
  if (command != nullptr) commands_.push_back(std::move(command));
}

bool ChatCommandRegistry::dispatch(const char* line) {
  if (game_ == nullptr || line == nullptr || line[0] != '/') return false;
  const char* word = line + 1;
  for (const auto& command : commands_) {
    const std::string name = command->name();
    if (name.empty() || std::strncmp(word, name.c_str(), name.size()) != 0) continue;
    const char* after = word + name.size();
    // The whole word must match: for a command named "navi", "/navi map" passes on "map", while
    // "/navigate" is skipped.
    if (*after != '\0' && !is_blank(*after)) continue;
    while (is_blank(*after)) ++after;
    return command->execute(*game_, after);
  }
  return false;
}

void ChatCommandRegistry::release(const CGame* game) {
  ChatCommandRegistry* r = live_;
  if (r == nullptr || game == nullptr || game != r->game_) return;
  r->game_ = nullptr;
  r->initialised_ = false;
}
