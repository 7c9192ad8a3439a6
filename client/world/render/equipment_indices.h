// The sprite numbers of every layer of one drawn object and the colours of
// its equipment layers; -1 marks an absent layer. Built on the stack per draw.
#pragma once

#include <array>
#include <cstdint>

struct EquipmentIndices {
  // First body sprite of the motion; the drawn one adds direction - 1.
  std::int32_t body = -1;
  std::int32_t underwear = -1;
  std::int32_t hair = -1;
  std::int32_t body_item = -1;
  std::int32_t arms = -1;
  std::int32_t leggings = -1;
  std::int32_t boots = -1;
  std::int32_t right_hand = -1;
  std::int32_t left_hand = -1;
  std::int32_t back = -1;
  std::int32_t head = -1;
  // Primary colours by ColourSlot, then the secondary ones.
  std::array<std::int32_t, 16> colours{};
  std::uint16_t right_hand_item_id = 0;
  std::int16_t left_hand_item_id = 0;
  std::int32_t right_glow_kind = 0;
  std::int32_t left_glow_kind = 0;
  std::int32_t right_aura_colour = 0;
  std::int32_t boots_under_leggings = 0;
};
