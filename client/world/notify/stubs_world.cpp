// Temporary bodies, replaced by the real handlers.
#include "client/world/notify/notify_families.h"

void notify_session_notices(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_world_events(CGame&, std::uint16_t, const NotifyReader&) {}
