// The warehouse's visible list.
#include <memory>

#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/windows/trade/hand_over_windows.h"
#include "client/world/player/player_record.h"

void DialogBox_Bank::rebuild_view() {
  visible_slots.clear();
  const CPlayer* record = player();
  if (record == nullptr) return;
  for (std::size_t i = 0; i < record->warehouse.size(); ++i) {
    if (record->warehouse[i] != nullptr) visible_slots.push_back(static_cast<int>(i));
  }
}
