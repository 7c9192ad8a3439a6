// SKELETON: temporary body the drawing helper replaces and deletes.
#include "client/effects/effect_manager.h"

void EffectManager::draw() {}
