// What the client knows of the player's talents: whether the talent system
// is on, from which level, how many may be learned and which are.
#pragma once

#include <cstdint>

struct TalentRecord {
  bool active = false;
  std::uint16_t min_level = 0;
  std::uint8_t slots = 0;
  // Bits 1 to 18 are the learnable talents.
  std::uint32_t learned_mask = 0;
  // The talent in use, 0 none, 1..12.
  int active_talent = 0;
};

TalentRecord& talent_record();

inline constexpr std::uint16_t kCommandTalentTree = 2775;
