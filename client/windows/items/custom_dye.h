// The custom dye table: 256 entries of a colour-detail mode with its colours
// and hue, laid over a two-colour dye of a sprite draw.
#pragma once

#include <array>
#include <cstdint>

namespace qm::shared::sprite {
struct SpriteDrawParams;
}

struct CustomDyeEntry {
  std::uint8_t mode = 0;  // 0 none
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint16_t hue = 0;
};

// The process-wide table; main thread only.
std::array<CustomDyeEntry, 256>& custom_dye_table();

// Writes entry `entry` of the table into the record's dye-detail fields; an
// entry outside 0..255 leaves the record as it was.
void apply_custom_dye(qm::shared::sprite::SpriteDrawParams& params, int entry);
