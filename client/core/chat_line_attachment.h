// The item a chat line links to: the instance fields a chat message carries
// for it, kept with the line so its tooltip shows the very item.
#pragma once

#include <array>
#include <cstdint>

struct ChatLineAttachment {
  // 0 marks an unused slot.
  std::uint16_t item_id = 0;
  std::uint8_t colour = 0;
  std::uint8_t dye = 0;
  std::uint16_t durability = 0;
  // The item record's attribute bytes 1..6 and words 1..7.
  std::array<std::uint8_t, 6> attribute_bytes{};
  std::array<std::int16_t, 7> attribute_words{};
  std::array<std::uint16_t, 3> gem_id{};
  std::array<std::uint8_t, 3> gem_level{};
  std::uint8_t epic = 0;
  std::uint8_t extra_instance_byte = 0;
  std::uint64_t count = 0;
  // Room the line record keeps for the server's later fields.
  std::array<std::uint8_t, 16> reserved{};

  bool in_use() const { return item_id != 0; }
};
static_assert(sizeof(ChatLineAttachment) == 64, "a chat line keeps 64 bytes per linked item");

inline constexpr int kChatLineAttachments = 5;
