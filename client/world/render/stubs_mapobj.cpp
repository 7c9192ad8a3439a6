// Temporary bodies until the map object layer lands (deleted with it).
#include "client/world/render/world_layer_hooks.h"

namespace world_layers {
void draw_map_object(Screen_OnGame&, int, int, int, int, std::uint32_t, bool, bool, RoofSet&,
                     const RoofSet&) {}
}  // namespace world_layers
