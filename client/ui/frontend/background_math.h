// The selection screen backdrop's geometry and enter-animation curves, kept
// apart from drawing so they can be checked without a display.
#pragma once

namespace qm::client::frontend {

struct BackgroundGeometry {
  int canvas_width = 0;
  int canvas_height = 0;
  int blur_width = 0;
  int blur_height = 0;
  int columns = 0;
  int rows = 0;
  // The hero tile centre on screen and in the large canvas.
  int hero_x = 0;
  int hero_y = 0;
  int canvas_hero_x = 0;
  int canvas_hero_y = 0;
};

// For a logical render size of width x height.
BackgroundGeometry background_geometry(int width, int height);

// The first tile of the canvas grid for the character's tile.
void background_first_tile(int width, int height, int tile_x, int tile_y, int& x0, int& y0);

// Quadratic in-out curve on 0..1.
double ease_in_out(double x);

// -1 while not entering, else the 0..1 share of the 1,600 ms enter animation.
double enter_progress(bool entering, long long now_ms, long long enter_start_ms);

// The 3D scene zoom for progress q and the player's own 3D zoom.
double background_scene_zoom(double q, double player_zoom);

struct TileBackgroundLook {
  double zoom;
  double sharp_alpha;
  double brightness;
};
TileBackgroundLook tile_background_look(double q);

// Where a canvas drawn at `zoom` goes so the hero point stays on the screen's.
void background_layer_origin(const BackgroundGeometry& g, double zoom, double& x, double& y);

}  // namespace qm::client::frontend
