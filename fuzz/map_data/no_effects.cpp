// Fuzz targets run without effects: the map links hand out no effect
// manager, so its one entry the map code names is never reached.
#include "client/effects/engine/effect_manager.h"

void EffectManager::add_effect(int, int, int, int, int, int, int, int) {}
