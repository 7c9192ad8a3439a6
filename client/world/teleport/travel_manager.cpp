// No travel can be requested until the game screen's commands exist.
#include "client/world/teleport/travel_manager.h"

#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  TravelManager& manager = TravelManager::instance();
  manager.request = 0;
  manager.state = 0;
  manager.state_ms = 0;
  manager.target_x = -1;
  manager.target_y = -1;
  manager.target_map.clear();
  manager.marked_map.clear();
});
}  // namespace

TravelManager& TravelManager::instance() {
  static TravelManager manager;
  return manager;
}

void TravelManager::update() {}
