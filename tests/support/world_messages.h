// Builders of the server's world messages for tests: view blocks with their
// player, NPC, ground-item and map-effect records, and the map-enter message.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::test {

using Bytes = std::vector<std::uint8_t>;

struct ViewPlayerRecord {
  std::uint16_t object_id = 100;
  std::uint16_t player_type = 1;
  std::uint8_t direction = 3;
  std::array<std::uint8_t, 68> appearance{};
  std::array<std::uint8_t, 70> status{};
  std::string name = "Hero";
};

struct ViewNpcRecord {
  std::uint16_t object_id = 10001;
  std::uint16_t npc_type = 5;
  std::uint8_t direction = 2;
  std::uint8_t appearance_a = 0;
  std::uint8_t appearance_b = 0;
  std::array<std::uint8_t, 18> status{};
  std::string name = "Slime";
  std::uint8_t health_percent = 100;
};

struct ViewItemRecord {
  std::uint16_t item_id = 42;
  std::array<std::uint8_t, 7> attributes{};
  std::int16_t quantity = 1;
  std::int16_t attribute_a = 0;
  std::int16_t attribute_b = 0;
  std::uint16_t highlight_ms = 0;
};

struct ViewEffectRecord {
  std::uint16_t type = 1;
  std::int16_t value = 0;
};

Bytes view_player(const ViewPlayerRecord& r);
Bytes view_npc(const ViewNpcRecord& r);
Bytes view_item(const ViewItemRecord& r);
Bytes view_effect(const ViewEffectRecord& r);

// One entry: the head (dx, dy, flags) followed by `records` as given, so a
// test can also build entries whose records do not match their flags.
Bytes view_entry(std::int16_t dx, std::int16_t dy, std::uint8_t flags,
                 const std::vector<Bytes>& records = {});
// The count followed by the entries.
Bytes view_block(std::int16_t count, const std::vector<Bytes>& entries);

struct MapEnterFields {
  std::uint16_t object_id = 77;
  std::int16_t view_x = 100;
  std::int16_t view_y = 200;
  std::uint16_t player_type = 2;
  std::array<std::uint8_t, 68> appearance{};
  std::array<std::uint8_t, 70> status{};
  std::string map_key = "town";
  std::string location_key = "vuzariv";
  std::uint8_t time_of_day = 1;
  std::uint8_t weather = 0;
  std::int32_t contribution = 0;
  std::uint8_t view_places_player = 0;
  std::int32_t hit_points = 0;
  std::int8_t price_adjustment = 0;
  std::int32_t screen_value = 0;
  std::int32_t record_value = 0;
  std::uint8_t direction = 1;
  // Appended from offset 199; empty leaves the message at 199 bytes.
  Bytes view_block;
};

// The map-enter message 0x05080405. Keys are written in full up to 11
// characters (no terminator when all 11 are used).
Bytes map_enter_message(const MapEnterFields& f);

}  // namespace qm::test
