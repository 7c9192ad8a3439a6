// The passes of a 3D frame around the scene pass: grass, mask layers,
// snow and ground decals. Their drawing comes with their own parts of the
// renderer; until then each is an entry point that draws nothing. Main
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
