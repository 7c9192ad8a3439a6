// Drawing the rotating minimap of 3D maps: the turned map image cut to a
// soft-edged square, the side column with its weather icon and buttons, the
// marker bracket that clips others' markers to the square, the player dot,
// the spotlight marker and the tutorial's whole-map box.
#pragma once

#include <cstdint>

class CGame;

namespace sf {
class Texture;
class RenderTarget;
}  // namespace sf

namespace qm::client::minimap3d {

inline constexpr int kPlainSide = 300;  // the minimap texture's side off the snapped path

// Lays the view out (update_minimap_view), then draws the square and its
// side column at the guide map's position (x, y).
void draw_minimap3d(CGame& game, int x, int y, int mouse_x, int mouse_y);

// Markers drawn between these land inside the square only.
void begin_minimap_markers(CGame& game);
void end_minimap_markers(CGame& game);
bool minimap_markers_active();

void draw_minimap_spotlight_marker(CGame& game);
void draw_minimap_player_dot(CGame& game);

// The tutorial's box showing the whole map: markers drawn between the two
// calls use screen coordinates of the c x c square at (x, y).
void begin_minimap_preview(CGame& game, int x, int y, int size);
void end_minimap_preview(CGame& game, int x, int y, int w, int h);

// A square of side `size` centred on (cx, cy), turned by `angle` degrees,
// its sideways offsets times the view's aspect, showing the whole texture.
void draw_rotated_icon(sf::RenderTarget& target, const sf::Texture& texture, float cx, float cy, float size,
                       float angle, float alpha);
// The source rectangle of the texture stretched over (x, y, w, h).
void draw_texture_region(sf::RenderTarget& target, const sf::Texture& texture, float x, float y, float w,
                         float h, float left, float top, float right, float bottom);

// The minimap texture's side this frame (0 before the first draw).
int minimap_texture_side();

// Off, the square is turned in an off-screen texture even where shaders run
// (the way taken without them); on by default.
void set_minimap_one_pass(bool on);

}  // namespace qm::client::minimap3d
