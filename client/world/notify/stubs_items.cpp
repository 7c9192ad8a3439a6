// Temporary bodies until the item handlers land.
#include "client/world/notify/notify_families.h"

void notify_item_acquisition(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_item_loss(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_item_upgrade(CGame&, std::uint16_t, const NotifyReader&) {}
