/*
 * Keeps a list of timed pulses, at most one per object, shared by the whole process and emptied on
 * a static reset. Adding looks up the object on the effect's destination tile and replaces the
 * pulse it had; reading drops expired pulses and hands out the list itself. Starts are stamped
 * from game->now_ms, so readers must pass a time of that same clock.
 */
#include "client/effects/world_fx/hit_pulse_fx.h"

#include <algorithm>
#include <string>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

// One pulse per object; a burst of hits on many objects keeps only the newest.
constexpr std::size_t kMaxPulses = 256;

std::vector<HitPulseFx::Pulse>& pulse_list() {
  static std::vector<HitPulseFx::Pulse> list;
  return list;
}
[[maybe_unused]] const bool kPulseReset =
    qm::shared::register_static_reset([] { pulse_list().clear(); });

// A pulse that starts later than `now` has not aged yet.
bool expired(const HitPulseFx::Pulse& pulse, std::uint32_t now_ms) {
  // The signed difference survives a clock wrap. A pulse aged exactly 1300 ms is still live; at
  // 1301 it is expired.
  return static_cast<std::int32_t>(now_ms - pulse.start_ms) >
         static_cast<std::int32_t>(HitPulseFx::kLifetimeMs);
}

}  // namespace

void HitPulseFx::add(CGame* game, const CEffect& effect) {
  if (game == nullptr || game->map_data == nullptr) return;
  std::string name;
  std::int16_t type = 0;
  std::uint16_t id = 0;
  if (!game->map_data->get_object_at(effect.dst_x, effect.dst_y, name, type, nullptr, id) ||
      id == 0) {
    return;
  }
  Pulse pulse;
  pulse.object_id = id;
  pulse.start_ms = game->now_ms + static_cast<std::uint32_t>(effect.frame_interval);
  pulse.is_player = game->player != nullptr && game->player->object_id == id;

  auto& list = pulse_list();
  std::erase_if(list,
                [&](const Pulse& p) { return p.object_id == id || expired(p, game->now_ms); });
  // New pulses go to the back, so the front is the one added longest ago.
  if (list.size() >= kMaxPulses) list.erase(list.begin());
  list.push_back(pulse);
}

const std::vector<HitPulseFx::Pulse>& HitPulseFx::pulses(std::uint32_t now_ms) {
  auto& list = pulse_list();
  std::erase_if(list, [&](const Pulse& p) { return expired(p, now_ms); });
  // This refers to the live list: a later add(), pulses() or clear() changes it under the caller.
  return list;
}

void HitPulseFx::clear() { pulse_list().clear(); }
