// The carried items, equipping and the equipment notices.
#pragma once

#include "client/core/game_link.h"

class InventoryManager : public GameLink {
 public:
  static InventoryManager& instance();

 private:
  InventoryManager() = default;
};
