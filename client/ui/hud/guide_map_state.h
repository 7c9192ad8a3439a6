// What the guide map reads besides the map itself: the game object's block
// (recall pick, map mark, God's Eye reveal, Capture The Flag) and the
// in-game screen's block (party, pings, world boss, invasion).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct GodsEyeEntry {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t kind = 0;
};

struct CtfFlag {
  std::int32_t carrier_kind = 0;
  char carrier_name[11] = {};
  std::int16_t x = -1;
  std::int16_t y = -1;
};

struct GuideMapState {
  // Recall pick: on while the recall spell waits for a town point; the
  // player's tile when it was switched on.
  std::uint8_t recall_pick = 0;
  std::int16_t recall_pick_x = 0;
  std::int16_t recall_pick_y = 0;

  // The map mark a server notification sets (game clock).
  std::int32_t map_mark_frame = 0;
  std::int16_t map_mark_x = 0;
  std::int16_t map_mark_y = 0;
  std::uint32_t map_mark_ms = 0;

  // God's Eye reveal; the expiry is on the common clock.
  std::vector<GodsEyeEntry> gods_eye;
  std::string gods_eye_map_key;
  std::int64_t gods_eye_expiry_ms = 0;

  // Capture The Flag.
  std::uint8_t ctf_active = 0;
  std::uint8_t ctf_flag_image_loaded = 0;
  std::int32_t ctf_flag_half_w = 0;
  std::int32_t ctf_flag_half_h = 0;
  std::array<CtfFlag, 2> ctf_flags{};

  // Where a town spell was cast from inside the home town; the guide map
  // shows and clears it.
  std::uint8_t town_cast_marker = 0;
  std::int16_t town_cast_x = 0;
  std::int16_t town_cast_y = 0;

};

// One party-list entry as the party window keeps it (24 bytes).
struct PartyMapEntry {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t reserved[8] = {};
  char name[11] = {};
  std::uint8_t present = 0;
};
static_assert(sizeof(PartyMapEntry) == 24);

// One entry of the ping ring (32 bytes): the notifications and the traps
// write it, the guide map draws it.
struct MapPing {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t kind = 0;
  std::uint8_t reserved_a[3] = {};
  std::uint32_t time = 0;
  std::uint8_t active = 0;
  char text[16] = {};
  std::uint8_t reserved_b[3] = {};
};
static_assert(sizeof(MapPing) == 32);

struct InvasionMarker {
  std::uint8_t kind = 0;
  std::uint8_t flags = 0;  // bit 0: highlighted
  std::int32_t x = 0;
  std::int32_t y = 0;
};

inline constexpr int kMapPingCount = 15;

struct GuideScreenState {
  std::uint8_t party_active = 0;
  std::vector<PartyMapEntry> party_members;
  // Both set in the party window.
  std::uint8_t ping_to_party = 0;
  std::uint8_t ping_kind = 0;
  std::array<MapPing, kMapPingCount> map_pings{};

  std::uint8_t world_boss_active = 0;
  std::string world_boss_map_key;
  std::int16_t world_boss_npc_type = 0;
  std::int16_t world_boss_x = 0;
  std::int16_t world_boss_y = 0;

  std::uint8_t invasion_active = 0;
  std::string invasion_map_key;
  std::vector<InvasionMarker> invasion_markers;
  // Bumped whenever a new marker list is published: the list's identity.
  std::uint32_t invasion_list_serial = 0;
};
