// The mount status notice and the stable purchase answer at any length and
// content, and any text as the remembered-mounts file: health and energy stay
// within 0..100, a cut notice or answer changes nothing, every result code has
// its text or is a purchase, and every name the file gives is written back and
// read again as itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "client/windows/mounts/mount_names.h"
#include "client/windows/mounts/mount_notice.h"
#include "client/windows/mounts/stable_purchase.h"
#include "common/message_reader.h"

namespace {

void check_value(float value) {
  if (!std::isfinite(value) || value < 0.0f || value > 100.0f) __builtin_trap();
}

void check_mount_notice(const std::uint8_t* data, std::size_t size) {
  PlayerMountState state;
  const bool applied = apply_mount_notice(state, qm::common::MessageReader(data, size));
  if (applied != (size >= kMountNoticeSize)) __builtin_trap();
  if (!applied && (state.summoned || state.health != 100.0f || state.energy != 100.0f || state.mount_type != 0)) {
    __builtin_trap();
  }
  if (applied && (!state.summoned || state.mount_type < 0 || state.mount_type > 255)) __builtin_trap();
  check_value(state.health);
  check_value(state.energy);
}

void check_mount_names(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::map<std::string, int> names = read_mount_names_text(text);
  for (const auto& [name, type] : names) {
    if (name.empty() || name.find('=') != std::string::npos || name.find('\n') != std::string::npos) __builtin_trap();
    if (type < 0) __builtin_trap();
  }
  if (read_mount_names_text(write_mount_names_text(names)) != names) __builtin_trap();
}

void check_stable_purchase(const std::uint8_t* data, std::size_t size) {
  const auto answer = read_stable_purchase_result(qm::common::MessageReader(data, size));
  if (answer.has_value() != (size >= kStablePurchaseResultSize)) __builtin_trap();
  if (!answer) return;
  if (answer->result != data[6] || answer->mount_id != data[7]) __builtin_trap();
  if ((stable_refusal_text(answer->result) == nullptr) != (answer->result == 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_mount_notice(data, size);
  check_mount_names(data, size);
  check_stable_purchase(data, size);
  return 0;
}
