// Temporary bodies until the player state and kill handlers land.
#include "client/world/notify/notify_families.h"

void notify_player_state(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_kills(CGame&, std::uint16_t, const NotifyReader&) {}
