// No map keeps torch or flame state until the world's effects are placed.
#include "client/effects/world_fx/torch_flames.h"

void forget_torch_flame_maps() {}
