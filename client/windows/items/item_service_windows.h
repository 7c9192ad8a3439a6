// What the sell-or-repair (23), single-repair (72) and repair-all (52)
// windows keep of the server's answers. Their drawing and clicks
// are not built yet; the windows read these when they are.
#pragma once

#include <cstdint>
#include <string>

namespace item_windows {
inline constexpr int kUpgradeMenu = 34;
inline constexpr int kRepairAll = 52;
inline constexpr int kRepairOne = 72;
inline constexpr int kEnchant = 94;
}  // namespace item_windows

struct SellOrRepairWindow {
  int type = 0;  // 1 sell, 2 repair
  int slot = -1;
  int durability = 0;
  std::int32_t value = 0;
  std::int32_t fourth_value = 0;
  std::int32_t cost = 0;
};

struct RepairOneWindow {
  bool waiting_for_price = false;
  int slot = -1;
  std::int32_t cost = 0;
  int durability = 0;
};

struct RepairAllWindow {
  int type = 0;  // 1 nothing to repair
};

SellOrRepairWindow& sell_or_repair_window();
RepairOneWindow& repair_one_window();
RepairAllWindow& repair_all_window();
