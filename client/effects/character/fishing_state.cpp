#include "client/effects/character/fishing_state.h"

#include <algorithm>
#include <utility>

#include "client/base/static_reset.h"

namespace fishing {
namespace {

struct State {
  bool active = false;
  bool was_active = false;
  int chance = 1;
  std::function<bool(int, int)> target_check;
};

State& state() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset(); });

}  // namespace

void set_active(bool active) {
  state().active = active;
  if (active) state().was_active = true;
}

bool is_active() { return state().active; }
bool was_active() { return state().was_active; }
void clear_was_active() { state().was_active = false; }

int bite_chance() { return state().chance; }
void set_bite_chance(int percent) { state().chance = std::clamp(percent, 1, 99); }

bool accepts_target(int x, int y) {
  const auto& check = state().target_check;
  return !check || check(x, y);
}

void set_target_check(std::function<bool(int, int)> check) {
  state().target_check = std::move(check);
}

void reset() { state() = State{}; }

}  // namespace fishing
