// The passes of a 3D frame around the scene pass: the world queue of 2D
// batches, grass, mask layers, snow and ground decals. Their drawing comes with their own parts of the renderer; until
// then each is an entry point that draws nothing. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf

namespace map3d {

struct scene_t;

// One (kind, texture) entry of the world queue: the batches of one drawing
// state that effects handed over this frame.
struct world_entry {
  std::uint8_t kind = 0;
  const sf::Texture* texture = nullptr;
  std::uint64_t vertex_count = 0;
};
std::vector<world_entry>& world_queue();
bool world_queue_empty();
// Drops what waits undrawn.
void clear_world_queue();
// The opaque kinds before the scene, or the blended ones after the
// overlays; the blended phase also empties the queue.
void draw_world_queue(bool opaque_phase);

void draw_grass(float view_w, float view_h, float time);
void draw_mask_layers(scene_t& scene, float time);
void draw_snow(scene_t& scene, float time);

// Ground decals of this frame; drawing them empties the list.
bool decal_list_empty();
void draw_decals();

}  // namespace map3d
