/*
 * Turns a purchase answer into a result code and mount id, or nullopt when the message is too
 * short, and maps the code to text; every code above 3 shares one refusal, so an unfamiliar code
 * still counts as refused.
 */
#include "client/windows/mounts/stable_purchase.h"

#include "common/message_reader.h"

namespace {

constexpr std::size_t kResultAt = 6;
constexpr std::size_t kMountAt = 7;

}  // namespace

std::optional<StablePurchaseResult> read_stable_purchase_result(const qm::common::MessageReader& message) {
  if (message.length() < kStablePurchaseResultSize) return std::nullopt;
  return StablePurchaseResult{message.u8(kResultAt), message.u8(kMountAt)};
}

const char* stable_refusal_text(std::uint8_t result) {
  switch (result) {
    case 0: return nullptr;
    case 1: return "You are too far from the Stableman.";
    case 2: return "Not enough gold.";
    case 3: return "Your bag is full.";
    default: return "The Stableman can't sell that mount.";
  }
}
