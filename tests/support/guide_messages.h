// Builders of the guide, shortcut, contents and news messages the game server
// sends, laid out byte for byte as on the wire.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::test {

using MessageBytes = std::vector<std::uint8_t>;

struct MarkerRecord {
  std::int16_t x;
  std::int16_t y;
  std::int16_t npc_type;
};

struct MapRecord {
  std::string key;
  std::int16_t kept_value;
  std::int16_t width;
  std::int16_t height;
  std::int16_t pit_x;
  std::int16_t pit_y;
  std::int16_t pit_npc_type;
};

struct KillRecord {
  std::string killer;
  std::string victim;
  std::string location;
  std::int16_t weapon_item_id;
  std::int32_t age_seconds;
};

using PictureRecord = std::array<std::uint8_t, 144>;

// `count` is written as given, so a message may announce more than it holds.
MessageBytes npc_markers_message(const std::vector<MarkerRecord>& records);
MessageBytes npc_markers_message(std::int16_t count, const std::vector<MarkerRecord>& records);
MessageBytes guide_map_list_message(const std::vector<MapRecord>& records);
MessageBytes guide_map_list_message(std::int16_t count, const std::vector<MapRecord>& records);
MessageBytes recent_kills_message(const std::vector<KillRecord>& records);
MessageBytes recent_kills_message(std::int16_t count, const std::vector<KillRecord>& records);
// Appends the "GEKP" picture block with its own count.
void append_kill_pictures(MessageBytes& message, std::uint16_t count,
                          const std::vector<PictureRecord>& pictures);
MessageBytes shortcut_slots_message(std::uint16_t slot1, std::uint16_t slot2, std::uint16_t slot3);
// Id, type and the text with no NUL after it.
MessageBytes contents_text_message(std::uint16_t type, const std::string& text);
MessageBytes news_text_message(const std::string& json);
// Just the id and type.
MessageBytes header_message(std::uint32_t id, std::uint16_t type = 0);

}  // namespace qm::test
