/*
 * Keeps the single sell-or-repair record, built on first use, and registers a reset that assigns
 * it fresh defaults.
 */
#include "client/windows/items/item_service_windows.h"

#include "client/base/static_reset.h"

SellOrRepairWindow& sell_or_repair_window() {
  static SellOrRepairWindow window;
  return window;
}

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { sell_or_repair_window() = SellOrRepairWindow{}; });
}  // namespace
