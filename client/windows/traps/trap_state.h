// The trap belt the player throws from: which kind each of the four slots
// holds and for whose character, the slots' cooldowns, the slot being aimed,
// the hold-to-pick wheel and the alarm pings still running. One per process:
// the belt outlives map changes of the same character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/windows/traps/trap_kinds.h"

class CGame;

struct AlarmPing {
  std::int16_t x = 0;  // tile
  std::int16_t y = 0;
  std::int32_t expires_at = 0;    // client ms
  std::int32_t next_ping_at = 0;  // client ms
};

// A flood of alarms keeps only the newest.
inline constexpr std::size_t kAlarmPingLimit = 16;
// Seconds between two map pings of one running alarm.
inline constexpr std::int32_t kAlarmPingEveryMs = 5000;

struct TrapState {
  static TrapState& instance();
  // Back to a fresh process (tests and the static reset).
  void reset();

  // Kind per belt slot; any byte outside 1..7 is an empty slot.
  std::array<std::uint8_t, trap_slot_count> slots{};
  std::string belt_owner;
  std::array<std::int32_t, trap_slot_count> ready_at{};
  std::array<std::int32_t, trap_slot_count> cooldown{};
  std::int32_t armed_slot = -1;
  // Set once a map click went to the traps; cleared when the left button is up.
  std::uint8_t click_latch = 0;
  std::uint8_t wheel_open = 0;
  float wheel_x = 0;  // UI pixels
  float wheel_y = 0;
  std::int32_t wheel_open_time = 0;
  std::vector<AlarmPing> alarm_pings;
};

// Client ms as every trap time is kept (the common clock, 32 bits).
std::int32_t trap_now_ms();

// The wheel quarter at (dx, dy) from its centre: 0 top, 1 right, 2 bottom,
// 3 left; -1 within 21 px of the centre. No outer limit.
int trap_wheel_sector(float dx, float dy);
// The quarter under the mouse (UI coordinates) of the wheel as it stands.
int trap_wheel_sector_at_mouse();

// Opens the wheel at the mouse (kept clear of the screen edges); ends aiming.
void open_trap_wheel();
// Ends aiming and closes the wheel; true when either was active.
bool cancel_trap_aim();
// The slot's trap was laid: its kind's cooldown starts now.
void on_trap_cooldown(int slot);
// Someone stepped on an alarm trap at the tile: an event line, then a map
// ping every five seconds for `duration_ms`.
void on_alarm_trap(CGame& game, int x, int y, std::string_view name, int duration_ms);
// Opens window 123 while a slot is filled and the bar is not hidden, closes it
// otherwise.
void update_trap_bar_visibility(CGame& game);
void set_trap_bar_hidden_and_update(CGame& game, bool hidden);

// Own traps on the map.
int count_own_traps(const CGame& game);
// Ms left, never below 0; 0 for a slot outside 0..3.
std::int32_t trap_slot_cooldown_left(int slot);
// Length of the slot's last cooldown; 0 for a slot outside 0..3.
std::int32_t trap_slot_cooldown(int slot);
int armed_trap_slot();
bool trap_wheel_open();
bool trap_bar_hidden();
const std::array<std::uint8_t, trap_slot_count>& trap_slots();
// The kind row of the slot, null when the slot is empty or outside 0..3.
const TrapKind* trap_slot_kind(int slot);
// The four slot kinds packed, slot 0 in the low byte (settings and 2722).
std::int32_t pack_trap_slots(const std::array<std::uint8_t, trap_slot_count>& slots);
std::array<std::uint8_t, trap_slot_count> unpack_trap_slots(std::int32_t packed);
