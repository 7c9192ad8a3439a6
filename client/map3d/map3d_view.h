// What the 2D world asks of the 3D map view: whether a map is loaded, its
// scale, the ground decals of the frame and the landmark's box and highlight.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace sf {
class Texture;
}

namespace map3d {

struct Decal {
  const sf::Texture* texture = nullptr;
  float centre_x = 0.0f;  // world pixels
  float centre_y = 0.0f;
  float u_x = 0.0f;  // half-axes
  float u_y = 0.0f;
  float v_x = 0.0f;
  float v_y = 0.0f;
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  unsigned char screen_blend = 0;  // 0 additive
  float pull_toward_eye = 0.0f;
};

struct BoxCorner {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// World scale of the loaded map.
float scale();
// Factor for texts over the world: the 3D view's floating text scale.
float text_scale();
// A ground decal for the current frame.
void push_decal(const Decal& decal);
// The decals pushed since the last clear; the scene draws and clears them.
const std::vector<Decal>& frame_decals();
void clear_frame_decals();
// The eight corners of a named object's box; false when the map lacks it.
bool object_box(const std::string& name, std::array<BoxCorner, 8>& corners);
void highlight_object(const std::string& name, float r, float g, float b);
void clear_highlight();

}  // namespace map3d
