// Crusade notices of any bytes. The first byte picks the sub-code (3169,
// 3177, 2964, the structure lists 2967 and 2968, the teleport point 3167 or
// the build spot 3168); the rest is the message after its 6-byte head, copied
// to a buffer of exactly its length so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/arena/magic_emblems.h"
#include "client/windows/crusade/crusade_hud.h"
#include "client/windows/crusade/crusade_structure_store.h"
#include "client/windows/items/travel_manager.h"
#include "common/message_reader.h"

namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kCodes[7] = {3169, 3177, 2964, 2967, 2968, 3167, 3168};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CGame* game = [] {
    qm::shared::set_time_ms_source([] { return std::int64_t{654321}; });
    return new CGame(0, 0);
  }();
  if (size == 0) return 0;
  const std::uint16_t code = kCodes[data[0] % 7];
  std::vector<std::uint8_t> bytes(6 + size - 1);
  std::memcpy(bytes.data(), &kNotify, 4);
  bytes[4] = static_cast<std::uint8_t>(code & 0xFF);
  bytes[5] = static_cast<std::uint8_t>(code >> 8);
  if (size > 1) std::memcpy(bytes.data() + 6, data + 1, size - 1);
  game->notify_dispatch(kNotify, bytes.data(), bytes.size());

  // The report's fields as the bar keeps them, whatever the game screen says.
  const qm::common::MessageReader m(bytes.data(), bytes.size());
  CrusadeHudState& state = crusade_hud_state();
  CrusadeHud::update(state, m.i32(6), m.u16(10), m.u16(12), m.u16(14), m.u16(16), m.u16(18),
                     m.u16(20), m.u16(22), m.i32(24), m.i32(28));
  const CrusadeHudView view = make_crusade_hud_view(state, nullptr, 654321, 2);
  if (view.mana_needed <= 0 || view.shields[0] > kShieldSlots || view.shields[1] > kShieldSlots) {
    std::abort();
  }
  if (crusade_clock_text(view.clock_seconds).empty()) std::abort();

  // A teleport point is a tile or none.
  const TravelManager& travel = TravelManager::instance();
  if (travel.target_x < -1 || (travel.target_x >= 0 && travel.target_y < 0)) std::abort();

  const auto plan = plan_magic_emblems(magic_emblem_state(), 654321 + 7000, 0, true, 10);
  if (plan.size() > static_cast<std::size_t>(kMagicEmblemEntries)) std::abort();
  for (const MagicEmblemDraw& d : plan) {
    if (d.seconds_left < 0) std::abort();
  }
  // The structure store keeps only the war's fixed structures, within bounds.
  const CrusadeStructureStore& store = crusade_structure_store();
  if (store.staging.size() > kCrusadeStoreListLimit || store.lists.size() > kCrusadeStoreMapLimit) {
    std::abort();
  }
  for (const auto& [name, list] : store.lists) {
    if (name.empty() || list.size() > kCrusadeStoreListLimit) std::abort();
    for (const CrusadeStructure& s : list) {
      if (s.kind < kShieldGeneratorKind || s.kind > kManaStoneKind) std::abort();
    }
  }
  return 0;
}
