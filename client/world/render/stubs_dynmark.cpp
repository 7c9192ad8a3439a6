// Temporary bodies until the dynamic objects and overhead markers land
// (deleted with them).
#include "client/world/render/world_layer_hooks.h"

namespace world_layers {
void draw_dynamic_object(Screen_OnGame&, MapCell&, int, int, int, int, int, std::uint32_t, int) {}
void draw_overhead_markers(Screen_OnGame&, const CEntityRenderState&, int, int, int, int, int, int,
                           std::uint32_t) {}
}  // namespace world_layers
