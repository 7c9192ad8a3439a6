// The sprite numbers of every layer of one drawn object and the dyes of its
// equipment layers; -1 marks an absent layer.
#pragma once

#include <array>
#include <cstdint>

struct EquipmentIndices {
  std::int32_t body = -1;  // first sprite of the motion; the drawn one adds direction - 1
  std::int32_t underwear = -1;
  std::int32_t hair = -1;
  // Equipment pairs 1 to 8 of the appearance block, in that order.
  std::array<std::int32_t, 8> equipment{-1, -1, -1, -1, -1, -1, -1, -1};
  std::uint8_t layer_order = 0;
  // Palette indices: entry k is the primary dye of a layer, entry k + 8 its
  // secondary dye.
  std::array<std::uint8_t, 16> dyes{};
};
