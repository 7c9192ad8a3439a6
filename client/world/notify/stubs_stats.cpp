// Temporary bodies until the magic and statistics handlers land.
#include "client/world/notify/notify_families.h"

void notify_magic(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_statistics(CGame&, std::uint16_t, const NotifyReader&) {}
