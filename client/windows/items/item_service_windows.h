// What the sell-or-repair window (23) keeps of the server's answers. Its
// drawing and clicks are not built yet; the window reads these when it is.
#pragma once

#include <cstdint>
#include <string>

namespace item_windows {
inline constexpr int kUpgradeMenu = 34;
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

SellOrRepairWindow& sell_or_repair_window();
