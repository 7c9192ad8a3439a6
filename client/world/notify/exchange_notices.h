// The exchange, safekeeping and mail notices.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_families.h"

namespace exchange_notices {

// Sub-codes are sixteen bits wide, the same type the dispatchers in this directory take for a
// sub_code.
inline constexpr std::uint16_t kSafekeeping = 2841;
inline constexpr std::uint16_t kWarehouseFull = 2854;
inline constexpr std::uint16_t kCancelled = 2912;
inline constexpr std::uint16_t kCompleted = 2913;
inline constexpr std::uint16_t kMail = 3024;
inline constexpr std::uint16_t kPartnerReady = 3138;
inline constexpr std::uint16_t kPartnerInventory = 3183;


void exchange_cancelled(CGame& game);
void exchange_completed(CGame& game);
// Takes no arguments, so nothing from the message reaches it: the notice's arrival is the whole
// signal.
void partner_ready();
void partner_inventory(const NotifyReader& message);
void item_in_safekeeping(CGame& game, const NotifyReader& message);

}  // namespace exchange_notices
