// The window-scale state: while a window draws itself scaled, the mouse is
// mapped back into that window's unscaled coordinates for every hit test.
#pragma once

#include "client/render/render_types.h"

struct WindowScaleState {
  bool active = false;
  float pivot_x = 0.0f;
  float pivot_y = 0.0f;
  float scale = 1.0f;
};

WindowScaleState& window_scale_state();

// The input back-end's mouse position, through the scale state when active.
int scaled_mouse_x();
int scaled_mouse_y();
// `raw` mapped about `pivot` by the scale state (pure; used by the two above).
int scale_mouse_coordinate(int raw, float pivot, float scale);
// The mapped mouse inside (x, y, w, h) in interface coordinates: left and
// top edges inside, right and bottom outside.
bool mouse_in_rect(int x, int y, int w, int h);

// Scaling of one window's drawing and input handling by the setting
// f5ScalePct (used clamped to 80..100); at 100 nothing is scaled.
class WindowScaleScope {
 public:
  WindowScaleScope(int pivot_x, int pivot_y);
  // An explicit factor: zoomed only below 0.999, the mouse mapped whenever
  // the factor is above 0.
  WindowScaleScope(int pivot_x, int pivot_y, float scale);
  ~WindowScaleScope();
  WindowScaleScope(const WindowScaleScope&) = delete;
  WindowScaleScope& operator=(const WindowScaleScope&) = delete;
  bool active() const { return active_; }

  // The setting read as a scale factor.
  static float scale_from_setting(int percent);

 private:
  void begin(int pivot_x, int pivot_y, float scale);
  bool active_ = false;
  bool zoomed_ = false;
};

// One line of font 0 at (x, y).
void draw_text_at(int x, int y, const char* text, const qm::shared::render::RgbaColor& colour);
// One line of font 0 centred between x1 and x2, in a 15-pixel box from y;
// `size` 0 is the font's default size.
void draw_text_centered(int x1, int x2, int y, const char* text,
                        const qm::shared::render::RgbaColor& colour, int size = 0);
