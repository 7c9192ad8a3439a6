// The goods of the shop the player has open.
#pragma once

class CGame;

class ShopCatalog {
 public:
  static ShopCatalog& instance();

  void set_game(CGame* game) { game_ = game; }
  CGame* game() const { return game_; }

 private:
  ShopCatalog() = default;
  CGame* game_ = nullptr;
};
