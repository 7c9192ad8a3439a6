// Class talent notices of any bytes. The first byte picks 3221 or 3222; the
// rest is the message after its 6-byte head, in a buffer of exactly its
// length so any read past it is caught. The stored ids then feed every
// reader, which must keep to its tables.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/talents/class_talent_text.h"

namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kCodes[2] = {3221, 3222};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CGame* game = [] {
    qm::shared::set_time_ms_source([] { return std::int64_t{654321}; });
    return new CGame(0, 0);
  }();
  if (size == 0) return 0;
  const std::uint16_t code = kCodes[data[0] % 2];
  std::vector<std::uint8_t> bytes(6 + size - 1);
  std::memcpy(bytes.data(), &kNotify, 4);
  bytes[4] = static_cast<std::uint8_t>(code & 0xFF);
  bytes[5] = static_cast<std::uint8_t>(code >> 8);
  if (size > 1) std::memcpy(bytes.data() + 6, data + 1, size - 1);
  game->notify_dispatch(kNotify, bytes.data(), bytes.size());

  const ClassTalentState& state = game->class_talent;
  const int talent = state.equipped;
  for (int level : {0, 1, 4, 5, 7}) {
    (void)expand_talent_description(state, talent, 0, level);
    (void)expand_talent_description(state, talent, 1, level);
    (void)talent_level_gains(state, talent, level);
    (void)talent_value_text(state, talent, 1, 3, level);
  }
  (void)staff_effect_text(state.staff_item);
  (void)talent_mastery_text(state.class_id);
  return 0;
}
