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

 private:
  ChatCommandRegistry() = default;
  CGame* game_ = nullptr;
  bool initialised_ = false;
};
