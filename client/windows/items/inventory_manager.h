// The carried items, equipping and the equipment notices.
#pragma once

class CGame;

class InventoryManager {
 public:
  static InventoryManager& instance();

  void set_game(CGame* game) { game_ = game; }
  CGame* game() const { return game_; }

 private:
  InventoryManager() = default;
  CGame* game_ = nullptr;
};
