// The slash commands typed on the chat line.
#pragma once

class CGame;

class ChatCommandRegistry {
 public:
  static ChatCommandRegistry& instance();

  // Registers the built-in commands once; later calls do nothing.
  void init(CGame* game);
  bool initialised() const { return initialised_; }
  CGame* game() const { return game_; }
  // True when the line names one of the client's own commands and it ran;
  // no command is registered yet, so every line goes on to the server.
  bool dispatch(const char* line);

 private:
  ChatCommandRegistry() = default;
  CGame* game_ = nullptr;
  bool initialised_ = false;
};
