// The auction house's five notifications, handed to its model.
#pragma once

#include <cstdint>

#include "client/windows/commerce/auction/auction_records.h"
#include "client/world/notify/notify_families.h"

void notify_auction(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
