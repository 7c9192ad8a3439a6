/*
 * Holds one process-wide array of sixteen slots that starts as all -1 on first use and returns to
 * that through the registered static reset.
 */
#include "client/windows/items/equip_backup.h"

#include "client/base/static_reset.h"

namespace {
constexpr std::array<std::int16_t, 16> kNone{-1, -1, -1, -1, -1, -1, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1};
}  // namespace

std::array<std::int16_t, 16>& equip_backup() {
  static std::array<std::int16_t, 16> slots = kNone;
  return slots;
}

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { equip_backup() = kNone; });
}  // namespace
