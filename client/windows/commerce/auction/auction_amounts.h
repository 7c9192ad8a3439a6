// The sums behind the auction forms' amounts. Prices reach 2,000,000,000, so
// every product and sum is taken in 64 bits, and a typed text saturates at
// the house's cap instead of wrapping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/windows/commerce/auction/auction_model.h"

namespace auction {

// The value of a digits-only text, 0 when empty; the first other character
// ends the number.
inline std::int64_t read_amount(std::string_view text) {
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<std::int64_t>(value * 10 + (c - '0'), kMostGold);
  }
  return value;
}

inline std::string amount_text(std::int64_t value) {
  return std::to_string(std::clamp<std::int64_t>(value, 0, kMostGold));
}

// Nine tenths of the asking price, at least 1.
inline std::int64_t offer_prefill(std::int64_t asking) {
  return std::max<std::int64_t>(1, asking * 9 / 10);
}

// `percent` off the asking price, at least 1.
inline std::int64_t discounted_price(std::int64_t asking, std::int32_t percent) {
  const std::int64_t kept = 100 - std::clamp(percent, 0, 100);
  return std::max<std::int64_t>(1, kept * asking / 100);
}

// Halfway between the offer and the asking price, or the offer when it
// already reaches the asking price.
inline std::int64_t counter_prefill(std::int64_t offered, std::int64_t asking) {
  return offered < asking ? (offered + asking) / 2 : offered;
}

// An unknown (negative) or out-of-range percent is clamped to 0..100.
inline std::int64_t listing_fee(std::int64_t price, std::int32_t percent) {
  return std::max<std::int64_t>(0, price) * std::clamp(percent, 0, 100) / 100;
}

}  // namespace auction
