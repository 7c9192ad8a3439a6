// The equipped item a hovered item is compared with.
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

// The pairs work both ways, 2 with 13, 8 with 9 and 10 with 11; 0 means no partner, and the caller
// skips it.
int paired_kind(int kind) {
  switch (kind) {
    case 2: return 13;
    case 13: return 2;
    case 8: return 9;
    case 9: return 8;
    case 10: return 11;
    case 11: return 10;
    default: return 0;
  }
}

}  // namespace

// Returns the item and sets its definition together, or leaves both null, so callers may test
// either one.
const CItem* CGame::find_equipped_counterpart(const CItem& item, const CItem& definition,
                                              const CItem*& counterpart_definition) const {
  counterpart_definition = nullptr;
  if (player == nullptr) return nullptr;
  const int kind = definition.equip_position;
  if (kind <= 0) return nullptr;
  const CItem* candidate = nullptr;
  // The item's own position comes first, so its holder wins when both positions are filled.
  for (const int k : {kind, paired_kind(kind)}) {
    if (k <= 0 || k >= static_cast<int>(equipped_slot_by_position.size())) continue;
    const int index = equipped_slot_by_position[static_cast<std::size_t>(k)];
    if (index < 0 || index >= static_cast<int>(player->inventory.size())) continue;
    const CItem* held = player->inventory[static_cast<std::size_t>(index)].get();
    // An equipped item is not compared with anything. The loop goes on after finding a candidate
    // because the hovered item may sit in the second position.
    if (held == &item) return nullptr;
    if (candidate == nullptr && held != nullptr) candidate = held;
  }
  if (candidate == nullptr) return nullptr;
  const CItem* other = get_item_config(candidate->id);
  if (other == nullptr) return nullptr;
  // Hand items are compared only within the same kind.
  if (definition.is_hand_item() && other->item_kind != definition.item_kind) {
    return nullptr;
  }
  counterpart_definition = other;
  return candidate;
}
