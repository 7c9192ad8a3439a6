// A standing figure, body and worn equipment, drawn from the compact
// appearance record that trade partners send: the trade window shows both
// traders with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class CGame;

// The 68-byte appearance record as it arrives in messages (and as the local
// player's drawing block holds it); only the fields the figure uses.
struct CharacterLook {
  static constexpr std::size_t kSize = 68;
  static constexpr std::size_t kEquipment = 8;
  static constexpr std::size_t kLayerBFrameByte = 0;
  static constexpr std::size_t kLayerAColourByte = 1;
  static constexpr std::size_t kLayerAFrameByte = 2;
  static constexpr std::size_t kFirstColourByte = 10;
  static constexpr std::size_t kFirstDyeByte = 18;
  static constexpr std::size_t kFirstDisplayIdByte = 30;
  static constexpr std::size_t kDisplayIdStride = 4;

  std::uint8_t layer_b_frame = 0;   // byte 0
  std::uint8_t layer_a_colour = 0;  // byte 1: palette index
  std::uint8_t layer_a_frame = 0;   // byte 2
  std::array<std::uint8_t, kEquipment> colours{};  // bytes 10..17
  std::array<std::uint8_t, kEquipment> dyes{};     // bytes 18..25
  // Bytes 30, 34 ... 58; 0 or less: nothing worn.
  std::array<std::int16_t, kEquipment> display_ids{-1, -1, -1, -1, -1, -1, -1, -1};

  // Read field by field, little-endian; a field past the end of `bytes`
  // keeps its empty value (character_look.cpp, which reads nothing else).
  static CharacterLook read(std::span<const std::uint8_t> bytes);
  bool operator==(const CharacterLook&) const = default;
};

// Where the layers sit relative to the draw point, also the centre of scaling.
inline constexpr int kPreviewOriginDx = 171;
inline constexpr int kPreviewOriginDy = 261;

// Body types 1..3 use the first sprite set, 4..6 the second; 0 (or any other
// value) draws nothing. The layers sit relative to (x - 171, y - 261), also
// the centre of scaling; a colour factor below 1 darkens every layer.
void draw_character_preview(const CGame& game, int x, int y, std::uint8_t body_type, const CharacterLook& look,
                            float scale, std::uint8_t draw_flag, float colour_factor);
