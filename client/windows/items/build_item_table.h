// The crafting recipes and which of them the player can build.
#pragma once

class CGame;

class BuildItemTable {
 public:
  static BuildItemTable& instance();

  void set_game(CGame* game) { game_ = game; }
  CGame* game() const { return game_; }
  // Reads "contents/bitemcfg.txt".
  void load();

 private:
  BuildItemTable() = default;
  CGame* game_ = nullptr;
};
