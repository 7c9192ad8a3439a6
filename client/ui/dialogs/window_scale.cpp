/*
 * Keeps one process-wide scale state that links a window's drawing to its mouse handling. A
 * WindowScaleScope fills the state and zooms the renderer when it starts, and undoes both when it
 * is destroyed. In between, the mouse helpers map the raw position back about the same pivot, so
 * hit tests can use the unscaled layout numbers. The state is a single slot, not a stack, so it
 * holds the values of one scope at a time.
 */
#include "client/ui/dialogs/window_scale.h"

#include <algorithm>
#include <cmath>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"

namespace {

constexpr int kMinScalePct = 80;
constexpr int kMaxScalePct = 100;
constexpr float kUnscaledLimit = 0.999f;
constexpr int kCenteredBoxHeight = 15;
constexpr std::uint8_t kAlignCentre = 1;

// Leaves the size field alone; draw_text_centered sets it afterwards on its own copy.
qm::shared::text::TextStyle plain_style(const qm::shared::render::RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = 0;
  return style;
}

}  // namespace

WindowScaleState& window_scale_state() {
  static WindowScaleState state;
  return state;
}

// Undoes a zoom about the pivot: raw 90 with pivot 100 and scale 0.8 gives -10 / 0.8 + 100 = 87.5,
// floored to 87. Flooring rounds the same way on both sides of zero, where a plain cast would
// round negative results up.
int scale_mouse_coordinate(int raw, float pivot, float scale) {
  // Written as a negation so that NaN is turned away along with zero and negative factors.
  if (!(scale > 0.0f)) return raw;
  return static_cast<int>(std::floor((static_cast<float>(raw) - pivot) / scale + pivot));
}

int scaled_mouse_x() {
  const auto* input = qm::shared::render::get_input();
  // With no input back-end the raw position is 0, and it is still mapped while a scale is active.
  const int raw = input != nullptr ? input->get_mouse_x() : 0;
  const WindowScaleState& state = window_scale_state();
  return state.active ? scale_mouse_coordinate(raw, state.pivot_x, state.scale) : raw;
}

int scaled_mouse_y() {
  const auto* input = qm::shared::render::get_input();
  const int raw = input != nullptr ? input->get_mouse_y() : 0;
  const WindowScaleState& state = window_scale_state();
  return state.active ? scale_mouse_coordinate(raw, state.pivot_y, state.scale) : raw;
}

bool mouse_in_rect(int x, int y, int w, int h) {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  return mx >= x && mx < x + w && my >= y && my < y + h;
}

// A setting of 65 is raised to 80 and gives 0.8; 150 is lowered to 100 and gives 1.0.
float WindowScaleScope::scale_from_setting(int percent) {
  return static_cast<float>(std::clamp(percent, kMinScalePct, kMaxScalePct)) / 100.0f;
}

WindowScaleScope::WindowScaleScope(int pivot_x, int pivot_y) {
  const float scale = scale_from_setting(ConfigManager::get().display.f5ScalePct);
  // At 100 percent the scope stays inactive and the shared state is not touched; 99 percent gives
  // 0.99 and is scaled.
  if (!(scale > 0.0f && scale < kUnscaledLimit)) return;
  begin(pivot_x, pivot_y, scale);
}

WindowScaleScope::WindowScaleScope(int pivot_x, int pivot_y, float scale) {
  if (!(scale > 0.0f)) return;
  begin(pivot_x, pivot_y, scale);
}

void WindowScaleScope::begin(int pivot_x, int pivot_y, float scale) {
  // Drawing and the mouse mapping share one pivot and factor, so a click
  // lands on what is drawn under it.
  if (scale < kUnscaledLimit) {
    if (auto* renderer = qm::shared::render::get_renderer()) {
      renderer->set_zoom(pivot_x, pivot_y, scale);
      // Remembered so that the destructor resets the zoom only if this scope set one.
      zoomed_ = true;
    }
  }
  WindowScaleState& state = window_scale_state();
  state.active = true;
  state.pivot_x = static_cast<float>(pivot_x);
  state.pivot_y = static_cast<float>(pivot_y);
  state.scale = scale;
  active_ = true;
}

WindowScaleScope::~WindowScaleScope() {
  if (!active_) return;
  if (zoomed_) {
    if (auto* renderer = qm::shared::render::get_renderer()) renderer->reset_zoom();
  }
  // Only the flag is cleared; the old pivot and scale remain but are not read while it is off.
  window_scale_state().active = false;
}

void draw_text_at(int x, int y, const char* text, const qm::shared::render::RgbaColor& colour) {
  if (text == nullptr) return;
  const auto style = plain_style(colour);
  qm::shared::text::draw_text(0, x, y, text, &style);
}

void draw_text_centered(int x1, int x2, int y, const char* text,
                        const qm::shared::render::RgbaColor& colour, int size) {
  if (text == nullptr) return;
  auto style = plain_style(colour);
  style.size = size;
  qm::shared::text::draw_text_in_rect(0, x1, y, x2 - x1, kCenteredBoxHeight, text, &style,
                                      kAlignCentre);
}
