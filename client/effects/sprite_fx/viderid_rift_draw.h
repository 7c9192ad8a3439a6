// The ground rift drawn flat, under the characters: the glowing rift as a
// shaded triangle mesh, the embers climbing out and the dust off its lips.
// The geometry is built apart from the drawing so it can be checked
// without a graphics context.
#pragma once

#include <cstdint>
#include <vector>

class CGame;

namespace sf {
class Texture;
class VertexArray;
}

namespace qm::client::viderid_fx {

struct RiftState;

struct RiftRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

// The hero aura sheet and four of its frames; `texture` is set only when
// all four were found, and a failed first lookup is not repeated.
struct RiftAtlas {
  bool tried = false;
  const sf::Texture* texture = nullptr;
  float texture_width = 0.0f;  // pixels, for texture coordinates 0..1
  float texture_height = 0.0f;
  RiftRect embers;  // frame 0, 8 x 8 ember cells
  RiftRect sparks;  // frame 3
  RiftRect shafts;  // frame 5
  RiftRect dust;    // frame 6
};
const RiftAtlas& rift_atlas();

struct RiftVertex {
  float x = 0.0f, y = 0.0f;
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  float u = 0.0f, v = 0.0f;
};

struct RiftFlatLayers {
  std::vector<RiftVertex> mesh;    // untextured, alpha blended
  std::vector<RiftVertex> embers;  // aura sheet, additive
  std::vector<RiftVertex> dust;    // aura sheet, alpha blended
};

// Screen geometry for view (view_x, view_y) at `now`; with no atlas the
// particle lists stay empty.
RiftFlatLayers build_rift_flat(const RiftState& state, const RiftAtlas* atlas, float view_x, float view_y,
                               std::uint32_t now);
// Whether the rift and anything flying off it could reach a screen of this
// size: far-off rifts build and draw nothing.
bool rift_near_screen(const RiftState& state, float view_x, float view_y, float width, float height);

// The list as SFML triangles.
sf::VertexArray rift_vertex_array(const std::vector<RiftVertex>& list);

// Into the renderer's current target; nothing without a renderer.
void draw_rift_flat(CGame& game, std::uint32_t now);

}  // namespace qm::client::viderid_fx
