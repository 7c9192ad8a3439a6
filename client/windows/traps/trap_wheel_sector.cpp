// Which quarter of the trap wheel a point falls in.
#include <cmath>
#include <numbers>

#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/windows/traps/trap_state.h"

namespace {
constexpr float kDeadRadiusSquared = 21.0f * 21.0f;
}  // namespace

int trap_wheel_sector(float dx, float dy) {
  if (!(dx * dx + dy * dy >= kDeadRadiusSquared)) return -1;
  constexpr float kPi = std::numbers::pi_v<float>;
  // Turned so the top quarter starts 45 degrees left of straight up.
  float a = std::atan2(dy, dx) + kPi / 2 + kPi / 4;
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  const int sector = static_cast<int>(a / (kPi / 2));
  return sector > 3 ? 3 : (sector < 0 ? 0 : sector);
}

int trap_wheel_sector_at_mouse() {
  const auto* input = qm::shared::render::get_input();
  if (input == nullptr) return -1;
  const TrapState& s = TrapState::instance();
  return trap_wheel_sector(static_cast<float>(input->get_mouse_x()) - s.wheel_x,
                           static_cast<float>(input->get_mouse_y()) - s.wheel_y);
}
