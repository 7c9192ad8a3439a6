/*
 * Holds the rules for choosing and raising tree talents and writes the two messages that describe
 * them. Commands change the DemoTreeTalents they are given, and each reply then carries the whole
 * state rather than the difference. A refused or unknown command is answered too, with the
 * unchanged state and no flags. The configuration is built from the client's own talent tables and
 * is sent beside the state at entry.
 */
#include "tools/dev_world/tree_talent_service.h"

#include <bit>

#include "client/windows/talents/talent_defs.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

constexpr std::uint32_t kMsgNotify = 0x0FA314D0;
constexpr std::uint16_t kTreeState = 3223;
constexpr std::uint16_t kTreeConfig = 3224;
constexpr std::size_t kStateSize = 55;
constexpr std::size_t kConfigSize = 1409;
constexpr std::uint8_t kOpenTree = 1;
constexpr std::uint8_t kStepTaken = 2;
constexpr int kFire = 9;
constexpr std::int32_t kHellFire = 89;
constexpr std::int32_t kFieryShockWave = 93;
constexpr std::uint32_t kTalentBits = 0x7FFFEu;

// A message too short for the field reads as 0, which is neither a known action nor a valid
// talent, so it falls through to the plain state reply. The top byte is widened to unsigned before
// its shift to keep it out of the sign bit.
std::int32_t i32_at(const Bytes& m, std::size_t at) {
  if (m.size() < at + 4) return 0;
  return static_cast<std::int32_t>(m[at] | m[at + 1] << 8 | m[at + 2] << 16 |
                                   static_cast<std::uint32_t>(m[at + 3]) << 24);
}

bool chosen(const DemoTreeTalents& t, int talent) { return (t.chosen_mask >> talent & 1u) != 0; }

Reply state_reply(const DemoTreeTalents& t, std::uint8_t flags, std::int32_t talent) {
  return Reply{{tree_state_bytes(t, flags, static_cast<std::uint8_t>(talent))}, false};
}

}  // namespace

Bytes tree_state_bytes(const DemoTreeTalents& t, std::uint8_t flags, std::uint8_t talent) {
  qm::test::MessageBuilder m(kMsgNotify, kTreeState);
  m.u8(6, flags).u8(7, talent);
  for (std::size_t i = 0; i < t.levels.size(); ++i) m.u8(8 + i, t.levels[i]);
  m.i32(27, t.gold).i32(31, t.majestic).i32(35, t.enemy_kills).i32(39, t.contribution);
  m.i32(43, t.character_level).u16(47, static_cast<std::uint16_t>(t.chosen_mask & 0xFFFF));
  m.u8(49, t.free_levels).u8(50, t.max_chosen).u16(51, kDemoChooseLevel).u8(53, t.granted_spell);
  // The mask is split: bits 0 to 15 went to offset 47, the next eight go here. Talent 17 therefore
  // shows as 0x02 in this byte.
  m.u8(54, static_cast<std::uint8_t>(t.chosen_mask >> 16 & 0xFF));
  return m.length(kStateSize).bytes();
}

Bytes tree_config_bytes() {
  qm::test::MessageBuilder m(kMsgNotify, kTreeConfig);
  m.u8(6, kTreeTalentCount).i32(7, 400);
  for (int t = 1; t <= kTreeTalentCount; ++t) m.u8(10 + static_cast<std::size_t>(t), 0x1F);
  // One cursor runs through both tables, so the costs start wherever the talent values end. The
  // tables must together hold (1409 - 29) / 4 = 345 values to fill the message exactly.
  std::size_t at = 29;
  for (int t = 1; t <= kTreeTalentCount; ++t) {
    for (const TalentLevelDef& level : talent_defs[static_cast<std::size_t>(t)].levels) {
      for (const std::int32_t value : level.values) {
        m.i32(at, value);
        at += 4;
      }
    }
  }
  for (const auto& tier : talent_cost_table) {
    for (const auto& level : tier) {
      for (const std::int32_t amount : level) {
        m.i32(at, amount);
        at += 4;
      }
    }
  }
  return m.length(kConfigSize).bytes();
}

Reply tree_talents_at_entry(const DemoTreeTalents& t) {
  return Reply{{tree_state_bytes(t, 0, 0), tree_config_bytes()}, false};
}

// Sets the talent directly, without the limit on chosen talents, and clears the granted spell so
// that action 4 can pick one again.
Reply grant_fire_legendary(DemoTreeTalents& t) {
  t.chosen_mask |= 1u << kFire;
  t.levels[kFire] = 5;
  t.granted_spell = 0;
  return state_reply(t, kOpenTree | kStepTaken, kFire);
}

Reply answer_tree_command(DemoTreeTalents& t, const Bytes& message) {
  const std::int32_t action = i32_at(message, 11);
  const std::int32_t value = i32_at(message, 15);
  const bool good_talent = value >= 1 && value <= kTreeTalentCount;
  switch (action) {
    case 1: return state_reply(t, kOpenTree, 0);
    case 2: {
      // The range test comes first because chosen shifts by the value.
      if (!good_talent || !chosen(t, value)) break;
      std::uint8_t& level = t.levels[static_cast<std::size_t>(value)];
      if (level >= 5) break;
      ++level;
      if (t.free_levels > 0) --t.free_levels;
      return state_reply(t, kStepTaken, value);
    }
    case 3:
      // Only bits 1 to 18 count towards the limit, so a stray bit elsewhere in the mask takes no
      // place.
      if (!good_talent || chosen(t, value) || std::popcount(t.chosen_mask & kTalentBits) >= t.max_chosen) break;
      t.chosen_mask |= 1u << value;
      // Only a learned level is a level-up the client animates.
      return state_reply(t, kStepTaken, 0);
    case 4:
      if (value != kHellFire && value != kFieryShockWave) break;
      // A spell needs fire at level 5 and can be picked once; with 89 granted, asking for 93 is
      // refused.
      if (t.levels[kFire] < 5 || t.granted_spell != 0) break;
      t.granted_spell = static_cast<std::uint8_t>(value);
      return state_reply(t, kStepTaken, 0);
    default: break;
  }
  return state_reply(t, 0, 0);
}

}  // namespace qm::dev_world
