// Where the rotating minimap of 3D maps lies on screen this frame, which part
// of the map it shows, and the conversions between map tiles and its points
// that the guide map, its markers and the tutorial place themselves with.
#pragma once

#include <array>

class CGame;

namespace qm::client::minimap3d {

inline constexpr float kSide = 150.0f;          // the square's height in logical pixels
inline constexpr float kHalf = 75.0f;
inline constexpr float kInsideBound = 73.0f;    // a tile within this of the centre shows
inline constexpr float kEdgeRing = 66.0f;       // off-square points are pulled onto this ring
inline constexpr float kColumnGap = 21.0f;      // the side column's room left of the square
inline constexpr float kButtonOffsetX = 12.0f;  // the column's centre left of the square
inline constexpr float kButtonTop = 29.8f;
inline constexpr float kButtonStep = 17.0f;
inline constexpr float kButtonRadiusSq = 51.84f;  // 7.2 pixels
inline constexpr int kButtonCount = 4;
inline constexpr std::array<int, 7> kZoomSteps{10, 14, 20, 28, 40, 64, 90};

enum MinimapButton { kZoomIn = 0, kZoomOut = 1, kWholeMap = 2, kPatchNotes = 3 };

struct MinimapView {
  bool valid = false;
  float left = 0.0f;
  float top = 0.0f;
  float width = kSide;
  float aspect = 1.0f;
  float pixels_per_tile = 1.0f;
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  float cos_yaw = 1.0f;
  float sin_yaw = 0.0f;
  float rest_x = 0.0f;
  float rest_y = 0.0f;
  float player_x = 0.0f;
  float player_y = 0.0f;
  bool full_map_toggle = false;
  bool full_map_request = false;
  bool snapped = false;
};

// The one view; main thread only. Tests lay it out with lay_out_view.
MinimapView& minimap_view();

// What one frame's layout reads, gathered from the game so the rule itself
// can be checked with chosen values.
struct ViewInputs {
  int map_w = 0;
  int map_h = 0;
  float aspect = 1.0f;
  int window_x = 0;
  int window_y = 0;
  // The game view's pixel origin plus the 3D camera's offset.
  float view_x = 0.0f;
  float view_y = 0.0f;
  int player_tile_x = 0;
  int player_tile_y = 0;
  int logical_w = 800;
  int logical_h = 600;
  float yaw_degrees = 0.0f;
  // The renderer's pixel scale while its high-definition layer is in use.
  float pixel_sx = 0.0f;
  float pixel_sy = 0.0f;
  int zoom_setting = 90;
};
// Lays `view` out; keeps its whole-map flags. Sets `valid`.
void lay_out_view(MinimapView& view, const ViewInputs& in);

// 1 while the renderer letterboxes (or has no window); see view_aspect_scale.
float compute_view_aspect_scale(const CGame& game);
// The per-frame layout at the guide map's position (x, y); false, with the
// view invalid, without an image, a target, a player or a map.
bool update_minimap_view(CGame& game, int x, int y);

bool tile_to_minimap_point(int tile_x, int tile_y, int& px, int& py);
bool world_to_minimap_point(float x, float y, float& px, float& py);
bool tile_to_minimap_edge_point(int tile_x, int tile_y, int& px, int& py);
bool minimap_point_to_tile(int px, int py, int& tile_x, int& tile_y);
bool minimap_square_contains(float x, float y);
void minimap_rect(int& x, int& y, int& w, int& h);
float minimap_pixels_per_tile();
// The guide map's size while the 3D minimap shows, at aspect `aspect`.
void minimap_window_size(float aspect, int& w, int& h);

int zoom_step_index(int zoom_setting);
int minimap_zoom_step_index();
// +1 zooms in (smaller radius); ends the whole-map view.
void step_minimap_zoom_by(int delta);
// The wheel turn over the minimap as zoom steps (120 a notch, at least one).
int wheel_to_zoom_steps(int wheel);

int minimap_button_at(float x, float y);
// The press on a side button: true when one was hit.
bool handle_minimap_click(CGame& game, float x, float y);
void set_minimap_full_map(bool on);

}  // namespace qm::client::minimap3d
