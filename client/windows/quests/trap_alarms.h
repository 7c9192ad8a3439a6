// What the trap bar shows beside the belt: the cooldown each belt slot runs
// after its trap was laid, and the alarm markers of alarm traps stepped on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kTrapBeltSlots = 4;
// Alarms live for seconds; a flood of them keeps only the newest.
inline constexpr std::size_t kTrapAlarmLimit = 16;

struct TrapAlarm {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint32_t until_ms = 0;
  std::uint32_t start_ms = 0;
};

struct TrapDisplay {
  static TrapDisplay& instance();

  // Slot 0..3; others change nothing.
  void start_cooldown(int slot, std::uint32_t now_ms);
  // Drops the alarms that ran out by `now_ms` first, then the oldest over
  // the limit.
  void add_alarm(const TrapAlarm& alarm, std::uint32_t now_ms);
  void reset();

  // 0: no cooldown running.
  std::array<std::uint32_t, kTrapBeltSlots> cooldown_start_ms{};
  std::vector<TrapAlarm> alarms;
};
