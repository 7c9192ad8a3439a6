// The stable purchase answer at any length and content: a cut answer is no
// answer, and every result code has its text or is a purchase.
#include <cstddef>
#include <cstdint>

#include "client/windows/mounts/stable_purchase.h"
#include "common/message_reader.h"

namespace {

void check_stable_purchase(const std::uint8_t* data, std::size_t size) {
  const auto answer = read_stable_purchase_result(qm::common::MessageReader(data, size));
  if (answer.has_value() != (size >= kStablePurchaseResultSize)) __builtin_trap();
  if (!answer) return;
  if (answer->result != data[6] || answer->mount_id != data[7]) __builtin_trap();
  if ((stable_refusal_text(answer->result) == nullptr) != (answer->result == 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_stable_purchase(data, size);
  return 0;
}
