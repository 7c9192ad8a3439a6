// The goods of the shop the player has open.
#pragma once

#include "client/core/game_link.h"

class ShopCatalog : public GameLink {
 public:
  static ShopCatalog& instance();

 private:
  ShopCatalog() = default;
};
