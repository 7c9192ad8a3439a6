// What the markers over objects' heads read: the game's party health
// tables, guild war and current target, and the screen's target marks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct OverheadMarkerState {
  // Party members' health percentages by name, as the party notices give
  // them; the table by object id is m_hp_percent_by_object.
  std::unordered_map<std::string, std::uint8_t> party_member_hp;
  // Set while the player's guild is at war with `enemy_guild`.
  std::uint8_t guild_war = 0;
  std::array<char, 21> enemy_guild{};
};

// One object the screen marks with the crosshair, for 10 s from `start_ms`.
struct TargetMarker {
  std::int32_t id = 0;
  std::uint8_t active = 0;
  std::uint32_t start_ms = 0;
};

inline constexpr int kTargetMarkerCount = 5;

struct ScreenTargetMarkerState {
  std::array<TargetMarker, kTargetMarkerCount> target_markers{};
  // The party window's switch for the bars over members' heads; the
  // members themselves are the party window's (is_party_member).
  std::uint8_t party_hp_bars = 1;
};
