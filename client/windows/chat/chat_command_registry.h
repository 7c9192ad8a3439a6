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
  // The game is going away: forget it, so no line reaches a dead object. A
  // game torn down at exit may outlive the registry; then nothing is done.
  static void release(const CGame* game);

 private:
  ChatCommandRegistry() { live_ = this; }
  ~ChatCommandRegistry() { live_ = nullptr; }
  // The registry while it exists: instance() would hand out a destroyed one.
  static inline ChatCommandRegistry* live_ = nullptr;
  CGame* game_ = nullptr;
  std::vector<std::unique_ptr<ChatCommand>> commands_;
  bool initialised_ = false;
};
