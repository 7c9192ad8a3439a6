/*
 * Decodes the appearance record through one bounds-checked byte reader, so a short record gives
 * the fields it holds and defaults for the rest.
 */
#include "client/windows/commerce/character_preview.h"

CharacterLook CharacterLook::read(std::span<const std::uint8_t> bytes) {
  CharacterLook look;
  const auto byte_at = [&](std::size_t at, std::uint8_t& field) {
    if (at < bytes.size()) field = bytes[at];
  };
  byte_at(kLayerBFrameByte, look.layer_b_frame);
  byte_at(kLayerAColourByte, look.layer_a_colour);
  byte_at(kLayerAFrameByte, look.layer_a_frame);
  for (std::size_t i = 0; i < kEquipment; ++i) {
    byte_at(kFirstColourByte + i, look.colours[i]);
    byte_at(kFirstDyeByte + i, look.dyes[i]);
    const std::size_t at = kFirstDisplayIdByte + i * kDisplayIdStride;
    // Both bytes must be present; a half-received id stays -1, which means nothing worn.
    if (at + 1 < bytes.size()) {
      look.display_ids[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
    }
  }
  return look;
}
