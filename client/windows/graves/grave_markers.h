// Gravestones where players died: the server's list of stones, each drawn on
// its tile rising out of the ground when new, bumping when another death is
// added, weathering in four stages and fading at the end, with the dead
// character's engraved face and an "R.I.P." label on hover.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "client/assets/frame_rect.h"
#include "client/windows/graves/grave_marker_list.h"

class CGame;
namespace sf {
class Texture;
}

namespace grave {

void draw_grave_markers_at_tile(CGame& game, int tile_x, int tile_y, int screen_x, int screen_y,
                                int mouse_x, int mouse_y);
// Once a frame after the world pass: drops the stones whose time is up and
// labels the hovered one.
void draw_grave_hover_label(CGame& game);

// ---- the placement of a stone's face
float grave_face_angle_degrees(int frame_count, int facing);
// A point of the stone's face (local x, y) on the screen.
sf::Vector2f grave_face_point(float x, float y, float face_angle_radians, float cx, float base_y,
                              float rise, float bump);
bool grave_face_visible(float face_angle_radians);

// One textured quad as drawn: corners top-left, top-right, bottom-left,
// bottom-right.
struct GraveQuad {
  const sf::Texture* texture = nullptr;
  std::array<sf::Vector2f, 4> corners{};
  sf::FloatRect source;
  sf::Color colour;
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
  bool portrait = false;
  int frame = -1;  // the stone's frame; -1 for the portrait
};

// Tests draw without the stone's art: its frames and texture, what becomes of
// each quad (unset: drawn) and the face.
struct GraveDrawHooks {
  std::function<const std::vector<qm::shared::sprite::FrameRect>*()> stone_frames;
  const sf::Texture* stone_texture = nullptr;
  std::function<void(const GraveQuad&)> quad;
  // Whether the stone has a face (drawn without a texture).
  std::function<bool(const GraveMarker&, int stage)> portrait;
};
void set_grave_draw_hooks(GraveDrawHooks hooks);

// The quad drawn with the renderer's default states, through the depth path
// at the anchor when the 3D view takes it.
void draw_textured_quad(const GraveQuad& quad);

}  // namespace grave
