/*
 * Holds the single owning player pointer, null until a caller fills it.
 */
#include "client/world/player_record.h"

std::unique_ptr<CPlayer>& player_record_slot() {
  static std::unique_ptr<CPlayer> slot;
  return slot;
}
