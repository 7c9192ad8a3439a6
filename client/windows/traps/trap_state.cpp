/*
 * Keeps the one trap belt of the process and answers questions about its slots, cooldowns and
 * aiming. A slot index is checked before it reaches an array, so a bad one yields null or 0. A
 * cooldown is stored as its end time and length; the time left is worked out from the clock at
 * each query, so nothing has to tick.
 */
#include "client/windows/traps/trap_state.h"

#include "client/assets/clock.h"
#include "client/base/static_reset.h"

namespace {
// Exists only for its initialiser, which registers the reset before anything reads the flag.
[[maybe_unused]] const bool kTrapStateReset =
    qm::shared::register_static_reset([] { TrapState::instance().reset(); });

bool valid_slot(int slot) { return slot >= 0 && slot < trap_slot_count; }
}  // namespace

TrapState& TrapState::instance() {
  static TrapState state;
  return state;
}

void TrapState::reset() { *this = TrapState{}; }

std::int32_t trap_now_ms() { return static_cast<std::int32_t>(qm::shared::get_time_ms()); }

bool cancel_trap_aim() {
  TrapState& s = TrapState::instance();
  // Read before the two fields are cleared, or the answer would always be false.
  const bool active = s.armed_slot >= 0 || s.wheel_open != 0;
  s.armed_slot = -1;
  s.wheel_open = 0;
  return active;
}

void on_trap_cooldown(int slot) {
  if (!valid_slot(slot)) return;
  const TrapKind* kind = trap_slot_kind(slot);
  if (kind == nullptr) return;
  TrapState& s = TrapState::instance();
  const auto i = static_cast<std::size_t>(slot);
  // The length is stored too, so putting another kind in the slot does not change the length of a
  // cooldown already running.
  s.cooldown[i] = kind->cooldown_ms;
  s.ready_at[i] = trap_now_ms() + kind->cooldown_ms;
}

std::int32_t trap_slot_cooldown_left(int slot) {
  if (!valid_slot(slot)) return 0;
  // Wrapping difference: the 32-bit clock may pass its top during a cooldown.
  const auto left = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(TrapState::instance().ready_at[static_cast<std::size_t>(slot)]) -
      static_cast<std::uint32_t>(trap_now_ms()));
  return left > 0 ? left : 0;
}

std::int32_t trap_slot_cooldown(int slot) {
  return valid_slot(slot) ? TrapState::instance().cooldown[static_cast<std::size_t>(slot)] : 0;
}

int armed_trap_slot() { return TrapState::instance().armed_slot; }
bool trap_wheel_open() { return TrapState::instance().wheel_open != 0; }
const std::array<std::uint8_t, trap_slot_count>& trap_slots() { return TrapState::instance().slots; }

const TrapKind* trap_slot_kind(int slot) {
  if (!valid_slot(slot)) return nullptr;
  return find_trap_kind(TrapState::instance().slots[static_cast<std::size_t>(slot)]);
}

// One byte per slot: {1, 2, 0, 7} packs to 0x07000201. The work is done unsigned because slot 3
// reaches the sign bit.
std::int32_t pack_trap_slots(const std::array<std::uint8_t, trap_slot_count>& slots) {
  std::uint32_t packed = 0;
  for (int i = 0; i < trap_slot_count; ++i) packed |= std::uint32_t{slots[static_cast<std::size_t>(i)]} << (8 * i);
  return static_cast<std::int32_t>(packed);
}

std::array<std::uint8_t, trap_slot_count> unpack_trap_slots(std::int32_t packed) {
  std::array<std::uint8_t, trap_slot_count> slots{};
  const auto bits = static_cast<std::uint32_t>(packed);
  // The narrowing cast drops the higher slots: 0x07000201 shifted by 8 is 0x070002, which leaves 2
  // for slot 1.
  for (int i = 0; i < trap_slot_count; ++i) slots[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  return slots;
}
