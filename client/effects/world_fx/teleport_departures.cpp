// Least form: departures are recorded and asked about; the portal effect
// that starts them and draws them comes later.
#include "client/effects/world_fx/teleport_departures.h"

#include <unordered_map>

#include "client/base/static_reset.h"

namespace qm::client::teleport_fx {
namespace {

std::unordered_map<std::uint16_t, std::uint32_t>& departures() {
  static std::unordered_map<std::uint16_t, std::uint32_t> started;
  return started;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { departures().clear(); });

}  // namespace

void start_departure(std::uint16_t object_id, std::uint32_t start_ms) {
  if (object_id == 0) return;
  departures()[object_id] = start_ms;
}

void end_departure(std::uint16_t object_id) { departures().erase(object_id); }

bool departure_running(std::uint16_t object_id, std::uint32_t now_ms) {
  const auto it = departures().find(object_id);
  if (it == departures().end()) return false;
  return now_ms - it->second < kDepartureMs;
}

}  // namespace qm::client::teleport_fx
