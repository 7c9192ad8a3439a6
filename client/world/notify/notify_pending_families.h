// The notifications whose handlers this client has not built yet. Each
// accepts its messages and changes nothing, so the dispatcher's table is
// complete; real handlers replace a function here.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_families.h"

// The system menu's character-switch list and answer (their own message ids).
bool notify_character_switch_pending(CGame& game, std::uint32_t id, const NotifyReader& message);
// Sub-codes handled in the dispatcher whose window, store or effect the
// client does not have yet.
bool notify_in_place_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
