// Temporary bodies, replaced by the real handlers.
#include "client/world/notify/notify_families.h"

void notify_event_announcements(CGame&, std::uint16_t, const NotifyReader&) {}
