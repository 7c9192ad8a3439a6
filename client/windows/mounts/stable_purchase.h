// The stable purchase answer as the server sends it: a result code and the
// mount it was about, read at fixed places; and the refusal texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qm::common {
class MessageReader;
}

struct StablePurchaseResult {
  std::uint8_t result = 0;  // 0 bought; 1 too far, 2 gold short, 3 bag full, else not sold
  std::uint8_t mount_id = 0;
};

// Both bytes must be there: an answer shorter than 8 bytes is no answer.
inline constexpr std::size_t kStablePurchaseResultSize = 8;
std::optional<StablePurchaseResult> read_stable_purchase_result(const qm::common::MessageReader& message);
// The text of a refusal; null for a purchase.
const char* stable_refusal_text(std::uint8_t result);
