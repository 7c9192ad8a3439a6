// The crafting recipes and which of them the player can build.
#pragma once

#include "client/core/game_link.h"

class BuildItemTable : public GameLink {
 public:
  static BuildItemTable& instance();
  // Reads "contents/bitemcfg.txt".
  void load();

 private:
  BuildItemTable() = default;
};
