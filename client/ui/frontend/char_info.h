// One character of the player's account as the login server lists it, and the
// reader of its fixed-size wire record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CCharInfo {
 public:
  static constexpr std::size_t kWireSize = 207;

  virtual ~CCharInfo() = default;

  std::string name;
  std::string map_name;
  std::uint16_t appearance = 0;
  // 0 marks a slot without a character.
  std::uint16_t gender = 0;
  std::array<std::uint8_t, 64> look = default_look();
  std::int32_t look_extra = 0;
  std::array<std::uint16_t, 6> stat_words{};
  std::uint32_t level = 0;
  std::uint32_t value_a = 0;
  std::string city;
  std::string guild;
  std::uint8_t byte_a = 255;
  // First byte non-zero: the pet exists; the rest is kept as received.
  std::array<std::array<std::uint8_t, 13>, 3> pets{};
  std::int32_t selected_pet = -1;
  std::uint64_t value_b = 0;
  bool online = false;
  std::uint32_t tile_x = 0;
  std::uint32_t tile_y = 0;

  // Empty equipment slots carry 0xFFFF0000 in the eight values at 28..59.
  static std::array<std::uint8_t, 64> default_look() {
    std::array<std::uint8_t, 64> look{};
    for (std::size_t at = 28; at < 60; at += 4) {
      look[at + 2] = 0xFF;
      look[at + 3] = 0xFF;
    }
    return look;
  }
};

// Fills `out` from one wire record; false (and `out` untouched) when fewer
// than kWireSize bytes are available.
bool read_char_info(const std::uint8_t* record, std::size_t available, CCharInfo& out);
