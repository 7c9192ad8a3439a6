// The 6-byte crusade structure entry the server lists, and the game screen's
// table of the middle map's structures, which the crusade notices write in
// place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct CrusadeStructure {
  std::uint8_t kind = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t side = 0;  // 1 Vuzariv, 2 Zazuvi
};

inline constexpr std::size_t kCrusadeStructureSlots = 300;

// The game screen's structure table of the middle map.
std::array<CrusadeStructure, kCrusadeStructureSlots>& crusade_structure_table();
