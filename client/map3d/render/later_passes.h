// The passes of a 3D frame around the scene pass: grass, mask layers,
// snow, ground decals and the cached scene picture. Their drawing comes with
// their own parts of the renderer; until then each is an entry point that
// draws nothing. Main thread only.
#pragma once

#include <cstdint>

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf

namespace map3d {

struct scene_t;

void draw_grass(float view_w, float view_h, float time);
void draw_mask_layers(scene_t& scene, float time);
void draw_snow(scene_t& scene, float time);

// Ground decals of this frame; drawing them empties the list.
bool decal_list_empty();
void draw_decals();

// The cached picture of the still scene with its framebuffer's name, when
// this frame may use it; null otherwise.
const sf::Texture* try_cached_frame(scene_t& scene, sf::RenderTarget& target, float view_w, float view_h, float time,
                                    std::uint32_t& framebuffer);

}  // namespace map3d
