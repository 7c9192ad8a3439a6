// Temporary bodies until the exchange, enchanting and crafting handlers land.
#include "client/world/notify/notify_families.h"

void notify_exchange(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_mail_reply(CGame&, const NotifyReader&) {}
void notify_enchanting(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_crafting(CGame&, std::uint16_t, const NotifyReader&) {}
