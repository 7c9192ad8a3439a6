// Achievement notices built by offset, as the server sends them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/message_builder.h"

namespace qm::test {

inline constexpr std::uint32_t kAchievementNotifyId = 0x0FA314D0;

struct AchievementEntry {
  std::uint16_t id = 1;
  std::uint8_t category = 0;
  bool completed = false;
  std::uint16_t points = 10;
  std::int32_t progress = 0;
  std::int32_t goal = 5;
  std::string name = "Entry";
  std::uint8_t reward_kind = 0;
  std::int32_t reward_amount = 0;
  std::uint16_t icon = 3;
};

inline MessageBuilder achievement_page(bool clear, const std::vector<AchievementEntry>& entries,
                                       std::int32_t total = 0, int count = -1) {
  MessageBuilder m(kAchievementNotifyId, 3208);
  m.u8(6, clear ? 1 : 0).u8(7, static_cast<std::uint8_t>(count < 0 ? entries.size() : count)).i32(10, total);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const AchievementEntry& e = entries[k];
    const std::size_t o = 14 + 130 * k;
    m.u16(o, e.id).u8(o + 2, e.category).u8(o + 3, e.completed ? 1 : 0).u16(o + 4, e.icon).u16(o + 6, e.points);
    m.u8(o + 8, e.reward_kind).i32(o + 10, e.reward_amount).i32(o + 14, e.progress).i32(o + 18, e.goal);
    m.text(o + 26, e.name, 32).text(o + 58, "About " + e.name, 72);
  }
  return m;
}

inline MessageBuilder achievement_unlock(std::uint16_t id, std::uint16_t points, const std::string& name,
                                         std::uint8_t kind = 0, std::int32_t amount = 0, std::int32_t total = 0) {
  MessageBuilder m(kAchievementNotifyId, 3210);
  m.u16(6, id).u16(8, points).i32(10, total).u8(14, kind).u16(16, 4).i32(18, amount).text(26, name, 32);
  return m;
}

}  // namespace qm::test
