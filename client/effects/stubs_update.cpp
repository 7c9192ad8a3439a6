// SKELETON: temporary body the update helper replaces and deletes.
#include "client/effects/effect_manager.h"

void EffectManager::update() {}
