// The development world's class talents: "/dev talents" sends the talent
// state with the altar flag, points and Soul Crystals, and the talent
// values; command 2774 opens (1), learns (2), equips (3) and levels (4);
// 2732 and 2733 start and cancel the trial; the HUD's talent use (2734)
// answers with the equipped talent's cooldown.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kTalentsLine = "/dev talents";
inline constexpr std::uint16_t kCmdClassTalent = 2774;
inline constexpr std::uint16_t kCmdTrialAccept = 2732;
inline constexpr std::uint16_t kCmdTrialCancel = 2733;
inline constexpr std::uint16_t kCmdTalentUse = 2734;
// What each level costs in points, by target level.
inline constexpr std::array<std::uint8_t, 6> kDemoLevelCosts{0, 0, 2, 3, 4, 5};

// The demo character is far below the learning level, so it starts with two
// warrior talents learned and the first worn: equipping and levelling show.
struct DemoTalents {
  std::uint8_t equipped = 1;
  std::uint8_t class_id = 1;
  std::array<std::uint8_t, 13> levels{0, 1, 1};
  std::uint16_t points = 6;
  std::uint16_t crystals = 3;
  std::uint32_t exp_progress = 1200;
  std::uint32_t exp_needed = 5000;
  std::uint32_t exp_today = 1200;
  std::uint32_t exp_cap = 20000;
  std::uint8_t trial_active = 0;
  std::uint8_t trial_completed = 0;
};

// Notice 3221; `flags` bit 0 opens the altar, bit 1 announces points.
Bytes talent_state_bytes(const DemoTalents& talents, std::uint8_t flags);
// Notice 3222 with the built-in values and kDemoLevelCosts.
Bytes talent_values_bytes();
// Notice 3160 with the trial's state.
Bytes trial_state_bytes(const DemoTalents& talents);

Reply answer_talent_dev_line(const DemoTalents& talents);
// A request the rules refuse answers with the unchanged state.
Reply answer_talent_command(DemoTalents& talents, const Bytes& message);
Reply answer_trial_command(DemoTalents& talents, std::uint16_t command);
// Nothing without an equipped talent.
Reply answer_talent_use(const DemoTalents& talents);

}  // namespace qm::dev_world
