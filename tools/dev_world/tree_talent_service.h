// The development world's talent tree: at entry the state (nothing chosen,
// choosing open from a low level) and the configuration; command 2775 asks
// for the tree (1), learns a level (2), chooses a talent (3) and picks the
// spell of Fire V (4).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tools/dev_world/player_stats.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdTalentTree = 2775;
inline constexpr std::uint16_t kDemoChooseLevel = 1;
// Chat line that grants Fire level V with no spell picked yet.
inline constexpr std::string_view kTreeLine = "/dev tree";

struct DemoTreeTalents {
  std::array<std::uint8_t, 19> levels{};
  std::uint32_t chosen_mask = 0;
  std::uint8_t free_levels = 0;
  std::uint8_t max_chosen = 2;
  std::uint8_t granted_spell = 0;
  std::int32_t gold = 2500000;
  std::int32_t majestic = 40;
  std::int32_t enemy_kills = 250;
  std::int32_t contribution = 3000;
  std::int32_t character_level = kDemoLevel;
};

// Notice 3223; `flags` bit 0 opens the tree, bit 1 reports `talent`'s step.
Bytes tree_state_bytes(const DemoTreeTalents& talents, std::uint8_t flags, std::uint8_t talent);
// Notice 3224 with the built-in values and costs and every level present.
Bytes tree_config_bytes();
// What the client receives when it enters the map.
Reply tree_talents_at_entry(const DemoTreeTalents& talents);
// "/dev tree": Fire chosen at level V, its spell unpicked; the answer opens
// the tree and reports Fire's step, so its burst plays.
Reply grant_fire_legendary(DemoTreeTalents& talents);
// A step the rules refuse answers with the unchanged state and no flag.
Reply answer_tree_command(DemoTreeTalents& talents, const Bytes& message);

}  // namespace qm::dev_world
