// Temporary bodies until the ground item layer lands (deleted with it).
#include "client/core/game.h"
#include "client/world/render/world_layer_hooks.h"

namespace world_layers {
void draw_ground_item(Screen_OnGame&, MapCell&, int, int, int, int, std::uint32_t, HoverItem&,
                      std::string&) {}
void draw_hover_tooltips(Screen_OnGame&, const std::string&, const HoverItem&) {}
}  // namespace world_layers

void CGame::draw_item_light_beam(int, int, std::uint32_t, int) {}
