#include "client/world/notify/notify_pending_families.h"

// Each takes its message and leaves the game as it was.

bool notify_in_place_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_character_switch_pending(CGame&, std::uint32_t, const NotifyReader&) { return true; }
