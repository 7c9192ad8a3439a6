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

class CGame;
namespace sf {
class Texture;
}

namespace grave {

struct GraveMarker {
  std::uint16_t id = 0;
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
  std::uint8_t count = 1;
  std::uint8_t kind = 0;  // name colour: 1 red, 2 blue, other white
  std::uint8_t variant = 0;
  std::uint8_t body = 0;
  std::uint8_t hair = 0;
  std::uint8_t hair_colour = 0;
  char name[11] = {};
  std::uint32_t created_ms = 0;
  std::uint32_t lifetime_ms = 0;
  std::uint32_t rise_start_ms = 0;  // 0: not rising
  std::uint32_t bump_start_ms = 0;  // 0: not bumping
  std::uint8_t puff_pending = 0;
};

struct GraveHover {
  std::uint16_t id = 0;  // 0 none
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
  float fade = 1.0f;
};

inline constexpr std::uint16_t kNotifyGraveMarker = 3217;
// The reader takes fixed offsets up to the end of the name.
inline constexpr std::size_t kGraveMarkerMessageSize = 36;
inline constexpr std::size_t kMaxGraveMarkers = 30;
inline constexpr int kStoneSprite = 97;
inline constexpr int kDustEffect = 256;
inline constexpr std::uint32_t kFreshAgeMs = 1500;
inline constexpr std::uint32_t kRiseMs = 450;
inline constexpr std::uint32_t kBumpMs = 250;
inline constexpr std::uint32_t kFadeMs = 5000;

std::vector<GraveMarker>& grave_markers();
GraveHover& grave_hover();

// The whole server message (id, sub-code, body); a short one is logged and
// ignored.
void on_grave_marker_notify(const std::uint8_t* bytes, std::size_t length);
void clear_grave_markers();
void draw_grave_markers_at_tile(CGame& game, int tile_x, int tile_y, int screen_x, int screen_y,
                                int mouse_x, int mouse_y);
// Once a frame after the world pass: drops the stones whose time is up and
// labels the hovered one.
void draw_grave_hover_label(CGame& game);

// ---- the math of a stone
// Weathering 0..3 by the quarter of the lifetime gone.
int grave_stage(std::uint32_t elapsed_ms, std::uint32_t lifetime_ms);
// The facing shown for a camera yaw, 0..directions-1, with directions from
// the sheet's frame count (four frames a facing).
int grave_facing(int frame_count, float yaw_degrees);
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
