// What map enter, the view block and the guide messages keep in the game
// object: the view origin, object health, the map period's bookkeeping and
// the guide's data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct NpcMarker {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t npc_type = 0;
};

struct GuidePit {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t npc_type = 0;
};

struct GuideMapEntry {
  std::int16_t kept_value = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::vector<GuidePit> pits;
};

struct RecentKill {
  std::string killer;
  std::string victim;
  std::string location;
  std::int16_t weapon_item_id = -1;
  std::int32_t age_seconds = 0;
};

using KillPicture = std::array<std::uint8_t, 144>;

struct WorldEntryState {
  // The origin of the last decoded view block.
  std::int16_t m_view_origin_x = 0;
  std::int16_t m_view_origin_y = 0;
  std::unordered_map<std::uint16_t, std::uint8_t> m_hp_percent_by_object;

  // The map period.
  std::uint32_t m_map_change_ms = 0;
  bool m_confused = false;
  std::int8_t m_shop_price_adjustment = 0;
  // Contents and news are asked for at the first map enter of the run only.
  bool m_first_map_enter = true;
  std::array<std::int32_t, 2> m_map_values{};
  std::uint32_t m_motion_grace_deadline = 0;
  // The seconds countdown the death screen and status overlay show; -1 off.
  std::int32_t m_seconds_countdown = -1;
  std::uint32_t m_seconds_countdown_tick = 0;
  std::uint8_t m_guide_ping_kind = 0;
  std::uint32_t m_guide_ping_ms = 0;
  std::uint8_t m_map_transfer_flag = 0;

  // The guide's data.
  std::vector<NpcMarker> m_npc_markers;
  std::unordered_map<std::string, GuideMapEntry> m_guide_map_list;
  std::vector<RecentKill> m_recent_kills;
};

// The game guide's kill pictures: the killer's and the victim's 72-byte
// picture per recent kill.
std::vector<KillPicture>& guide_kill_pictures();
