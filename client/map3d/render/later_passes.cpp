// The later passes' entry points; they draw nothing yet.
#include "client/map3d/render/later_passes.h"

namespace map3d {

void draw_grass(float, float, float) {}
void draw_mask_layers(scene_t&, float) {}
void draw_snow(scene_t&, float) {}

bool decal_list_empty() { return true; }
void draw_decals() {}

const sf::Texture* try_cached_frame(scene_t&, sf::RenderTarget&, float, float, float, std::uint32_t&) {
  return nullptr;
}

}  // namespace map3d
