#include "client/windows/items/item_service_windows.h"

#include "client/base/static_reset.h"

SellOrRepairWindow& sell_or_repair_window() {
  static SellOrRepairWindow window;
  return window;
}

RepairOneWindow& repair_one_window() {
  static RepairOneWindow window;
  return window;
}

RepairAllWindow& repair_all_window() {
  static RepairAllWindow window;
  return window;
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  sell_or_repair_window() = SellOrRepairWindow{};
  repair_one_window() = RepairOneWindow{};
  repair_all_window() = RepairAllWindow{};
});
}  // namespace
