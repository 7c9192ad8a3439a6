// Temporary bodies, replaced by the real handlers.
#include "client/world/notify/notify_families.h"

void notify_party_social(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_war(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_traps_pets(CGame&, std::uint16_t, const NotifyReader&) {}
