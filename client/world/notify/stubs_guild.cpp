// Temporary bodies, replaced by the real handlers.
#include "client/world/notify/notify_families.h"

void notify_guild_message(CGame&, const NotifyReader&) {}
void notify_guild_members(CGame&, std::uint16_t, const NotifyReader&) {}
