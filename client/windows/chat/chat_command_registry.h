// The slash commands typed on the chat line that the client handles itself;
// asked first for every submitted line.
#pragma once

#include <memory>
#include <vector>

#include "client/windows/chat/chat_command.h"

class CGame;

class ChatCommandRegistry {
 public:
  static ChatCommandRegistry& instance();

  // Registers the built-in commands once; later calls do nothing.
  void init(CGame* game);
  bool initialised() const { return initialised_; }
  CGame* game() const { return game_; }
  void register_command(std::unique_ptr<ChatCommand> command);
  // True when the line names one of the client's own commands and it
  // consumed the line. Null or lines before `init` are never consumed.
  bool dispatch(const char* line);
  // The game is going away: forget it, so no line reaches a dead object.
  void release(const CGame* game);

 private:
  ChatCommandRegistry() = default;
  CGame* game_ = nullptr;
  std::vector<std::unique_ptr<ChatCommand>> commands_;
  bool initialised_ = false;
};
