// Fuzz targets run without effects: the map links hand out no effect
// manager, so the entries the map and game code name are never reached.
#include "client/effects/engine/effect_manager.h"

void EffectManager::add_effect(int, int, int, int, int, int, int, int) {}
EffectManager::~EffectManager() = default;
