// Talent notices of any bytes. The first byte picks 3221, 3222, 3223 or
// 3224; the rest is the message after its 6-byte head, in a buffer of
// exactly its length so any read past it is caught. The stored ids then feed
// every reader, which must keep to its tables.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/talent_notice_banner.h"
#include "client/windows/talents/talent_texts.h"

namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kCodes[4] = {3221, 3222, 3223, 3224};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CGame* game = [] {
    qm::shared::set_time_ms_source([] { return std::int64_t{654321}; });
    return new CGame(0, 0);
  }();
  if (size == 0) return 0;
  const std::uint16_t code = kCodes[data[0] % 4];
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

  const TalentState& tree = game->talent_tree;
  for (int t : {0, 1, 7, 9, 18, 19, static_cast<int>(game->talent_levelup_talent)}) {
    (void)tree.requirement_status(t);
    (void)tree.can_choose(t);
    for (int level = 0; level <= 6; ++level) {
      (void)talent_level_description(tree, t, level);
      (void)tree.level_cost(t, level);
    }
  }
  (void)tree.max_hp_percent_bonus();
  // The banner reads whichever notice the handlers raised; without a renderer
  // or sheets it only walks its texts.
  draw_talent_notice(game);
  (void)draw_talent_icon(game, 10, 10, 30, 41, 1.0f);
  (void)draw_talent_tooltip(game, 400, 20);
  return 0;
}
