// One entry of the server's NPC-type table: the view block takes an NPC's
// sprite type from it and the guide map hides town staff by it.
#pragma once

#include <cstdint>
#include <string>

struct NpcType {
  std::int16_t sprite_type = 0;
  std::string name;
  std::uint8_t present = 0;
  std::uint8_t kind = 0;
  // labels: the level shown beside a monster's name (1..11; 0 none)
  std::uint8_t level = 0;
};
