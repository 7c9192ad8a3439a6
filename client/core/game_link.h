// The game pointer that the process-wide services keep: the game object hands
// itself to each of them when it is made.
#pragma once

class CGame;

class GameLink {
 public:
  void set_game(CGame* game) { game_ = game; }
  CGame* game() const { return game_; }

 protected:
  GameLink() = default;
  CGame* game_ = nullptr;
};
