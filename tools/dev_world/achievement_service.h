// The development world's achievements: two pages of demo achievements on
// entering the world (3208, the first clearing the list), a worn-title answer
// (3211) to every wear request (2761), and "/dev achieve" unlocks the next
// unfinished demo achievement (3210) so the chat line and the toast show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kAchieveLine = "/dev achieve";
inline constexpr std::string_view kAchievementStage = "achievement";
inline constexpr std::uint16_t kCmdWearAchievement = 2761;
// "Slime Sweeper", which counts slain slimes.
inline constexpr std::uint16_t kSlimeAchievementId = 2;

struct DemoAchievement {
  std::uint16_t id;
  std::uint8_t category;
  bool completed;
  std::uint16_t icon;
  std::uint16_t points;
  std::uint8_t reward_kind;
  std::int32_t reward_amount;
  std::int32_t progress;
  std::int32_t goal;
  const char* name;
  const char* description;
};

struct DemoAchievements {
  std::vector<DemoAchievement> list;
  std::uint16_t worn = 0;
};

struct AchievementAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

DemoAchievements demo_achievements();
std::int32_t achievement_points(const DemoAchievements& book);
// The two pages sent on entering the world.
std::vector<Bytes> achievement_pages(const DemoAchievements& book);
// 2761: wears a completed achievement (0 takes it off); the answer names the
// worn one, which stays as it was for an unknown or unfinished id.
AchievementAnswer answer_wear_achievement(DemoAchievements& book, const Bytes& message);
// "/dev achieve": the next unfinished one completes; nothing when all are.
AchievementAnswer unlock_next_achievement(DemoAchievements& book);
// "/dev hunt": one slime more for the slime hunter (3209), until its goal
// (which completes it).
AchievementAnswer count_slime(DemoAchievements& book);

}  // namespace qm::dev_world
