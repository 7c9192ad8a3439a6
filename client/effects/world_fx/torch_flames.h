// Torch and flame effects remember their state per map.
#pragma once

// Forgets every map's torch and flame state and the remembered current map.
void forget_torch_flame_maps();
