// Geometry and curves of the selection screen backdrop.
#include "client/ui/frontend/background_math.h"

#include <algorithm>

namespace qm::client::frontend {

namespace {
constexpr int kCanvasMarginX = 512;
constexpr int kCanvasMarginY = 384;
constexpr int kBlurDivisor = 6;
constexpr double kEnterMs = 1600.0;
constexpr double kFocusShare = 0.86;
constexpr double kChoosingZoom = 0.9;
}  // namespace

// A 1024 x 768 screen gives a 1536 x 1152 canvas, a 256 x 192 blur, 50 x 38 tiles and a hero point
// of (528, 400), which is (784, 592) on the canvas.
BackgroundGeometry background_geometry(int width, int height) {
  BackgroundGeometry g;
  g.canvas_width = width + kCanvasMarginX;
  g.canvas_height = height + kCanvasMarginY;
  g.blur_width = g.canvas_width / kBlurDivisor;
  g.blur_height = g.canvas_height / kBlurDivisor;
  g.columns = g.canvas_width / 32 + 2;
  g.rows = g.canvas_height / 32 + 2;
  g.hero_x = (width / 64) * 32 + 16;
  g.hero_y = ((height - 53) / 64) * 32 + 48;
  g.canvas_hero_x = g.hero_x + kCanvasMarginX / 2;
  g.canvas_hero_y = g.hero_y + kCanvasMarginY / 2;
  return g;
}

// Must agree with background_geometry: the 8 columns are half the 512 margin in 32-pixel tiles,
// and the 7 rows are half of 384 plus the extra tile in hero_y's 48.
void background_first_tile(int width, int height, int tile_x, int tile_y, int& x0, int& y0) {
  x0 = tile_x - width / 64 - 8;
  y0 = tile_y - (height - 53) / 64 - 7;
}

double ease_in_out(double x) {
  if (x < 0.5) return 2.0 * x * x;
  const double t = 2.0 - 2.0 * x;
  return 1.0 - t * t / 2.0;
}

double enter_progress(bool entering, long long now_ms, long long enter_start_ms) {
  if (!entering) return -1.0;
  if (now_ms <= enter_start_ms) return 0.0;
  return std::min(static_cast<double>(now_ms - enter_start_ms) / kEnterMs, 1.0);
}

double background_scene_zoom(double q, double player_zoom) {
  if (q < 0.0) return kChoosingZoom;
  if (q >= kFocusShare) return player_zoom;
  // Dividing by the focus share ends the zoom before the animation does. At q = 0.43 the eased
  // value is 0.5, halfway to the player's zoom.
  return kChoosingZoom + ease_in_out(q / kFocusShare) * (player_zoom - kChoosingZoom);
}

TileBackgroundLook tile_background_look(double q) {
  if (q < 0.0) return {0.78, 0.40, 0.74};
  if (q >= kFocusShare) return {1.0, 1.0, 1.0};
  const double m = ease_in_out(q / kFocusShare);
  // Sharpness runs ahead of the other two values and is full once m reaches about 0.71.
  return {0.78 + 0.22 * m, 0.4 + 0.6 * std::min(1.4 * m, 1.0), 0.74 + 0.26 * m};
}

void background_layer_origin(const BackgroundGeometry& g, double zoom, double& x, double& y) {
  x = g.hero_x - zoom * g.canvas_hero_x;
  y = g.hero_y - zoom * g.canvas_hero_y;
}

}  // namespace qm::client::frontend
