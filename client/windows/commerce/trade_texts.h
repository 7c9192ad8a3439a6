// The trade window's texts and the lines its notices post.
#pragma once

#include <string>

#include "client/windows/items/item_texts.h"

namespace trade_text {

inline constexpr char kTitle[] = "Exchange Item";
inline constexpr char kReady[] = "Ready";
inline constexpr char kReadyDone[] = "Ready [OK]";
inline constexpr char kCancel[] = "Cancel";
// The braces are filled in order by slots_used, used first and total second.
inline constexpr char kSlotsUsed[] = "Slots: {} / {}";
// Has no placeholders and is shown as it is, for when the numbers aren't known.
inline constexpr char kSlotsUnknown[] = "Slots: ? / ?";
inline constexpr char kNoRoom[] = "Not enough inventory space!";
inline constexpr char kPartnerFull[] = "Partner inventory full!";
inline constexpr char kExchanged[] = "Item exchanged!";
inline constexpr char kCancelled[] = "Item exchange has been cancelled!";
inline constexpr char kMaybeCancelled[] = "Maybe the other side has cancelled the exchange.";

// Turns both numbers into text first, as the filler takes strings: slots_used(3, 50) gives "Slots:
// 3 / 50".
inline std::string slots_used(int used, int total) {
  return item_text::fill(kSlotsUsed, {std::to_string(used), std::to_string(total)});
}

}  // namespace trade_text
