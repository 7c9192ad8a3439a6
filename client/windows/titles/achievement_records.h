// The character's achievements as the server sends them: the list, the
// points, the worn achievement title and the queue of unlock notices. Kept by
// the achievements window for the whole game screen, open or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct Achievement {
  std::uint16_t id = 0;
  std::uint8_t category = 0;  // 0..5
  std::uint8_t completed = 0;
  std::uint16_t icon = 0;  // below 1000 a frame of sheet 93, else of sheet 50
  std::uint16_t points = 0;
  std::uint8_t reward_kind = 0;  // 1 contribution, 2 EK, 3 gold
  std::int32_t reward_amount = 0;
  std::int32_t progress = 0;
  std::int32_t goal = 1;
  std::string name;
  std::string description;
};

struct AchievementToast {
  std::uint16_t icon = 0;
  std::uint16_t points = 0;
  std::uint8_t reward_kind = 0;
  std::int32_t reward_amount = 0;
  std::string name;
  std::uint32_t start_ms = 0;  // 0 until first drawn
};

namespace achievement_wire {
inline constexpr std::size_t kPageSize = 1574;
inline constexpr std::size_t kProgressSize = 270;
inline constexpr std::size_t kUnlockSize = 58;
inline constexpr std::size_t kEquippedSize = 10;
inline constexpr int kPageEntries = 12;
inline constexpr int kProgressEntries = 32;
inline constexpr int kLastCategory = 5;
inline constexpr std::size_t kMaxToasts = 8;
}  // namespace achievement_wire

class AchievementBook {
 public:
  // Each takes the notice already copied into its zeroed record.
  void on_list(const std::uint8_t* record);
  void on_progress(const std::uint8_t* record);
  // The chat line the unlock writes; queues its toast when there is room.
  std::string on_unlocked(const std::uint8_t* record);
  void on_equipped(const std::uint8_t* record);

  Achievement* find(std::uint16_t id);
  const Achievement* find(std::uint16_t id) const;

  std::vector<Achievement> list;
  std::int32_t total_points = 0;
  std::deque<AchievementToast> toasts;
  std::uint16_t equipped_id = 0;
};

// "+1,234 Gold" and the like; empty for no amount or an unknown kind.
std::string achievement_reward_text(int kind, std::int32_t amount);
// The frame colour of an achievement of that many points (ARGB).
std::uint32_t achievement_points_colour(int points);
