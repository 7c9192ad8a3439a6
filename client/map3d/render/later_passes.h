// The passes of a 3D frame after the scene pass: grass, mask layers, snow
// and ground decals, each drawn by the frame render in its turn. Main
// thread only.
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

}  // namespace map3d
