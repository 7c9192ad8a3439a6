// The custom dye table: 256 entries of a colour-detail mode with its colours
// and hue, laid over a two-colour dye of a sprite draw.
#pragma once

#include <array>
#include <cstddef>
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

// The server's table message: a u16 count at 6, then that many 7-byte records
// from 8 (entry index, mode, red, green, blue, u16 hue). A whole message
// replaces the table, so entries it leaves out are empty. A message cut short
// or counting more records than it holds is logged and leaves the table as
// it was; a record with an unknown mode is logged and its entry stays empty.
inline constexpr std::size_t kCustomDyeHeaderSize = 8;
inline constexpr std::size_t kCustomDyeRecordSize = 7;
inline constexpr std::uint8_t kCustomDyeLastMode = 2;
// True when the table was replaced.
bool load_custom_dye_table(const std::uint8_t* message, std::size_t length);
