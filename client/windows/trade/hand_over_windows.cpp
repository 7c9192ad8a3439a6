/*
 * Keeps the sell list in one vector that the DialogBox_SellList calls share. Entries join at the
 * end until kEntries is reached, and clear, which the registered static reset also runs, empties
 * it.
 */
#include "client/windows/trade/hand_over_windows.h"

#include "client/base/static_reset.h"

namespace {
std::vector<DialogBox_SellList::Entry>& sell_entries() {
  static std::vector<DialogBox_SellList::Entry> entries;
  return entries;
}
[[maybe_unused]] const bool kSellListReset =
    qm::shared::register_static_reset([] { DialogBox_SellList::clear(); });
}  // namespace

bool DialogBox_SellList::add_item(int slot, int amount) {
  // A full list refuses the entry and stays as it was; a slot already listed is not looked for.
  if (static_cast<int>(sell_entries().size()) >= kEntries) return false;
  sell_entries().push_back({slot, amount});
  return true;
}

const std::vector<DialogBox_SellList::Entry>& DialogBox_SellList::entries() { return sell_entries(); }

void DialogBox_SellList::clear() { sell_entries().clear(); }
