// The stats the development server gives a character entering the map: full
// health, mana and stamina, level five with some experience toward six and
// level-up points to spend, so the hotbar fills every bar and writes a
// number in each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

// The balance table's maxima of mana and stamina (constants: the demo has no
// stats that grow; health's is kPlayerHitPoints) and the experience a level
// needs: the level times this.
inline constexpr std::int32_t kDemoMaxMp = 60;
inline constexpr std::int32_t kDemoMaxSp = 40;
inline constexpr std::int32_t kDemoExperiencePerLevel = 500;
inline constexpr std::int32_t kDemoLevel = 5;
inline constexpr std::uint32_t kDemoExperience = 2620;
// The server's level cap, which the class talents ask to be learned.
inline constexpr std::int32_t kDemoMaxLevel = 180;
// "/dev level" raises the character to the cap for the rest of its visit.
inline constexpr std::string_view kLevelLine = "/dev level";

// The six attributes in the message's order (strength, intelligence,
// vitality, dexterity, magic, agility) and the points not spent yet.
struct PlayerSheet {
  std::array<std::int32_t, 6> stats{10, 10, 10, 10, 10, 10};
  std::uint16_t level_up_points = 12;
  std::int32_t level = kDemoLevel;
  // The town the character is a citizen of; empty for a traveller.
  std::string town;
  // The gold the city hall officer holds for the character.
  std::int32_t prize_gold = 0;
  // Conditions the character shows until the same dev line clears them.
  bool frozen = false;
  bool poisoned = false;
  bool berserk = false;
};

// Alba is a citizen of Vuzariv, so the default login can take a crusade
// duty; Bram and Cora travel without a town (and see the travellers' side
// of a war).
std::string demo_town_of(std::string_view character);

// The full player stats message (0x0FA40000); the experience stands as far
// into the sheet's level as the demo's does into level five, and the town
// field tells the client whether the character is a citizen.
Bytes player_stats_bytes(const PlayerSheet& sheet = {});

// The level-up request (0x11A01000: six 16-bit increments from byte 6, in
// the order strength, vitality, dexterity, intelligence, magic, agility)
// spent from the sheet's points; false for a request of another size or
// one asking more than the points left.
bool spend_level_up(PlayerSheet& sheet, const Bytes& request);

}  // namespace qm::dev_world
