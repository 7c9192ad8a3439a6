// The development world's skills: two the character has some mastery of,
// one that closes the skill window when started and one that keeps it open.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

struct DemoSkill {
  std::int16_t id;
  const char* name;
  std::uint8_t mastery;
  // The skill window's use mode: 0 closes it on a start, 1 keeps it open.
  std::uint8_t use_mode;
};
inline constexpr std::array<DemoSkill, 2> kDemoSkills = {{
    {0, "Mining", 35, 0},
    {1, "Fishing", 60, 1},
}};

// The magic mastery the spell book and the sorcerer's shop read; it has no
// row in the demo skill table.
inline constexpr std::size_t kMagicSkill = 4;
inline constexpr std::uint8_t kDemoMagicMastery = 40;

// The skill table's records of the demo skills.
std::vector<Bytes> demo_skill_records();
// Gives the demo skills their mastery in an item list built with none.
void mark_skill_mastery(Bytes& item_list);
// The common command 2578 (start a skill).
bool is_skill_message(const Bytes& message);
// What the record notes of a skill start: the skill's index.
std::string skill_text(const Bytes& message);

}  // namespace qm::dev_world
