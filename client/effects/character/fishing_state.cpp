/*
 * Holds one process-wide record of the local player's fishing. Whoever draws the bobber stores its
 * position and time, and a click is later tested against that anchor, so the anchor must be
 * refreshed while the bobber is visible.
 */
#include "client/effects/character/fishing_state.h"

#include <algorithm>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"

namespace fishing {
namespace {

constexpr int kLowestChance = 1;
constexpr int kHighestChance = 99;
// The bobber counts as shown for a little over a frame at low rates.
constexpr std::uint32_t kAnchorLifeMs = 250;
constexpr int kHitHalfSide = 12;
// With the bobber at (100, 200), hits run from x 88 to 112 and from y 184 to 208, centred on y
// 196.
constexpr int kHitRaise = 4;

struct State {
  bool active = false;
  bool was_active = false;
  int chance = kLowestChance;
  anchor bobber;
};

State& state() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset(); });

}  // namespace

// Switching off keeps the chance, the latch and the anchor; hits stop because they test `active`.
void set_active(bool active) {
  state().active = active;
  if (active) {
    state().was_active = true;
    state().chance = kLowestChance;
  }
}

bool is_active() { return state().active; }
bool was_active() { return state().was_active; }
void clear_was_active() { state().was_active = false; }

int catch_chance() { return state().chance; }
void set_catch_chance(int percent) { state().chance = std::clamp(percent, kLowestChance, kHighestChance); }

const anchor& bobber_anchor() { return state().bobber; }

void set_bobber_anchor(int x, int y, std::uint32_t now_ms) { state().bobber = anchor{true, x, y, now_ms}; }

bool hit_bobber_at(int x, int y, std::uint32_t now_ms) {
  const State& s = state();
  // Unsigned subtraction survives a clock wrap: stamped at 4294967200 and clicked at 50, the age
  // is 146 ms.
  if (!s.active || !s.bobber.set || now_ms - s.bobber.time_ms > kAnchorLifeMs) return false;
  // In 64 bits: a pointer far off the target must not overflow the distance.
  return std::llabs(static_cast<long long>(x) - s.bobber.x) <= kHitHalfSide &&
         std::llabs(static_cast<long long>(y) + kHitRaise - s.bobber.y) <= kHitHalfSide;
}

// Anchors must be stamped from this same clock, or the age test means nothing.
bool hit_bobber(int x, int y) {
  return hit_bobber_at(x, y, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
}

void reset() { state() = State{}; }

}  // namespace fishing
