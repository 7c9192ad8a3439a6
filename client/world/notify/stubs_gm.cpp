// Temporary bodies, replaced by the real handlers.
#include "client/world/notify/notify_families.h"

void notify_game_master(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_game_master_reply(CGame&, const NotifyReader&) {}
void notify_aliases(CGame&, std::uint16_t, const NotifyReader&) {}
