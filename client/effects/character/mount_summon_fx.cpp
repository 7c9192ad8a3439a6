// Mount summon timing: a kind change reported by the appearance handler
// starts the reveal, a dismount cancels it.
#include "client/effects/character/mount_summon_fx.h"

#include <unordered_map>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/ui/enter_game_veil.h"

namespace {

constexpr float kRevealSeconds = 1.0f;

// A dismount leaves a kind of 0 in kinds rather than removing the entry, so the next mounting
// still counts as a change from a known state.
struct Tables {
  std::unordered_map<std::uint16_t, std::uint8_t> kinds;
  std::unordered_map<std::uint16_t, std::uint32_t> starts;
};

Tables& tables() {
  static Tables t;
  return t;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { MountSummonFx::clear(); });

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

void MountSummonFx::note_mount(std::uint16_t object_id, int kind, int reason) {
  // Players already mounted when the world is entered must not flash.
  if (enter_game_veil().active) return;
  // An out-of-range kind is handled as a dismount, which also cancels a running reveal.
  if (kind < 0 || kind > 24) kind = 0;
  Tables& t = tables();
  const auto found = t.kinds.find(object_id);
  const bool had = found != t.kinds.end();
  const int previous = had ? found->second : 0;
  t.kinds[object_id] = static_cast<std::uint8_t>(kind);
  if (kind != 0) {
    // The first report for an object only records its kind. The kind is stored for other reasons
    // too, so a later appearance report of that same kind starts nothing.
    if (had && kind != previous && reason == kAppearanceReason) t.starts[object_id] = now_ms();
    return;
  }
  t.starts.erase(object_id);
}

float MountSummonFx::progress(std::uint16_t object_id) {
  Tables& t = tables();
  const auto found = t.starts.find(object_id);
  if (found == t.starts.end()) return -1.0f;
  // Unsigned subtraction keeps the elapsed time right when the 32-bit clock wraps between the two
  // readings.
  const float s = static_cast<float>(now_ms() - found->second) / 1000.0f;
  // Finished reveals are dropped when they are read.
  if (s > kRevealSeconds) {
    t.starts.erase(found);
    return -1.0f;
  }
  return s;
}

void MountSummonFx::clear() {
  tables().kinds.clear();
  tables().starts.clear();
}
