// The instance fields of an item record as the server sends them, by their
// meaning: what a new or changed item, or a trade entry, takes from a message.
#pragma once

#include <array>
#include <cstdint>

struct ItemFields {
  std::uint64_t count = 0;
  std::int16_t durability = 0;
  std::uint16_t max_durability = 0;
  std::uint8_t colour = 0;
  std::uint8_t colour_variant = 0;
  std::int16_t attribute1 = 0;
  std::int16_t attribute2 = 0;
  std::int16_t attribute3 = 0;
  std::array<std::uint8_t, 6> stat_bytes{};  // the sixth is the upgrade level
  std::array<std::int16_t, 3> stat_words{};
  std::array<std::uint8_t, 5> extra_bytes{};  // the fourth is the epic marker
  std::array<std::int16_t, 4> state_words{};
  std::uint64_t custom_image_id = 0;
  std::uint16_t fisherman_mark = 0;  // 1: sold by the Fisherman, who won't buy it back
};
