// Temporary bodies, replaced by the real handlers.
#include "client/world/notify/notify_families.h"

void notify_quests(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_quest_offer(CGame&, std::uint16_t, const NotifyReader&) {}
void notify_quest_tracker(CGame&, std::uint16_t, const NotifyReader&) {}
