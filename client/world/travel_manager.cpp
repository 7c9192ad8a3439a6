// No travel can be requested until the game screen's commands exist.
#include "client/world/travel_manager.h"

TravelManager& TravelManager::instance() {
  static TravelManager manager;
  return manager;
}

void TravelManager::update() {}
