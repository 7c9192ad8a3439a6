// The parts of the item loss, trade and service family, each true when it
// knew the sub-code.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_families.h"

bool item_service_notice(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
bool item_trade_entry_notice(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
