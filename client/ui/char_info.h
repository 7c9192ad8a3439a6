// One character of the player's account, as the character screens show it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CCharInfo {
 public:
  virtual ~CCharInfo() = default;

  // 1..3; with gender it picks the body frame.
  std::uint16_t appearance = 0;
  // 1 male, 2 female; 0 marks a slot without a character.
  std::uint16_t gender = 0;
  // Worn look: underwear, hair, equipment colours and the eight equipment
  // entries (bytes 28..59, each i16 item value and u16 display id, empty by
  // default).
  std::array<std::uint8_t, 64> look = [] {
    std::array<std::uint8_t, 64> block{};
    for (std::size_t at = 28; at < 60; at += 4) {
      block[at + 2] = 0xFF;
      block[at + 3] = 0xFF;
    }
    return block;
  }();
};
