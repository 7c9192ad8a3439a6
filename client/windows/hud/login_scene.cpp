// The scene's painting, patches and flames are not loaded yet, so it never
// runs a transition and its full-screen pass draws nothing. The form pieces
// below are plain shapes and text until the front-end art is packed.
#include "client/windows/hud/login_scene.h"

#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/hud/login_background.h"
#include "client/ui/frontend/update_check.h"
#include "client/windows/hud/music_slider.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

// Flag values for draw_text_in_rect, used through draw_label.
constexpr std::uint8_t kCentred = 5;
constexpr std::uint8_t kMiddleLeft = 4;
// Where a vertically centred box starts its text.
constexpr int kTextIndent = 6;

// Runs parallel to kMenuIds: entry i of both describes the same button, so they must be reordered
// together. The index is also the button's place from left to right.
constexpr const char* kMenuLabels[kLoginMenuButtonCount] = {"Create Account", "Options",
                                                            "Community", "Website", "Exit"};
constexpr int kMenuIds[kLoginMenuButtonCount] = {8, 13, 9, 10, 6};
constexpr int kMenuButtonWidth = 92;
// The version text ends at x = 130, so the first button starts ten pixels after it.
constexpr int kMenuBarLeft = 140;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// Shared style for the form's captions; the renderer is not passed on, so callers make their own
// null check first.
void draw_label(int font, const cc::rectangle& r, const char* label, const RgbaColor& colour,
                int size, std::uint8_t flags) {
  text::TextStyle style;
  style.color = colour;
  style.effect = 5;
  style.size = size;
  text::draw_text_in_rect(font, r.x, r.y, r.w, r.h, label, &style, flags);
}

}  // namespace

bool login_scene_active() { return false; }

bool start_login_scene_transition(int) { return false; }

void CGame::draw_login_scene() {}

// Darkens the strip from the left edge of the screen to x over the full height; zero or a negative
// x draws nothing.
void draw_login_side_shade(int x) {
  qm::shared::render::IRenderer* r = renderer();
  if (r == nullptr || x <= 0) return;
  const RgbaColor shade{0, 0, 0, 110};
  r->fill_rect(0, 0, x, qm::shared::render::get_screen_layout().logical_height, &shade);
}

void draw_login_tab_title(int x, int y, int w, const char* title) {
  qm::shared::render::IRenderer* r = renderer();
  if (r == nullptr) return;
  draw_label(-4, cc::rectangle{x, y, w, 28}, title, RgbaColor{236, 214, 160, 255}, 16, kCentred);
  const RgbaColor rule{200, 160, 80, 160};
  // The rule sits just under the 28-pixel title box and is inset by ten pixels at each end: a
  // width of 200 gives a rule 180 long.
  r->fill_rect(x + 10, y + 29, w - 20, 1, &rule);
}

// Paints the box, its edge and its icon, then either the placeholder or the live text, never both.
// The final flag is ignored.
void draw_login_input_field(qm::shared::render::IRenderer* r, const cc::rectangle& field,
                            const cc::textbox& box, const char* icon_path, float icon_scale,
                            const char* placeholder, bool) {
  if (r == nullptr) return;
  const RgbaColor body{8, 12, 22, 220};
  const RgbaColor edge = box.is_focused() ? RgbaColor{230, 190, 110, 255} : RgbaColor{90, 84, 70, 255};
  r->fill_rect(field.x, field.y, field.w, field.h, &body);
  r->draw_rect(field.x, field.y, field.w, field.h, &edge, 1);
  // Truncated to whole pixels: a scale of 1.5 gives 21, and a field 30 high then puts the icon 4
  // pixels below its top.
  const int icon = static_cast<int>(14.0f * icon_scale);
  draw_login_icon(icon_path, field.x + 5, field.y + (field.h - icon) / 2, icon, icon,
                  RgbaColor{215, 215, 215, 255});
  text::TextStyle style;
  style.size = 12;
  // Copied after the size is set, so placeholder and typed text share the same size and differ
  // only in colour.
  text::TextStyle faint = style;
  faint.color = RgbaColor{150, 146, 138, 255};
  // Focus alone hides the placeholder, so an empty focused box goes on to draw_input.
  if (box.text().empty() && !box.is_focused() && placeholder != nullptr) {
    // Placed from the textbox's own rectangle rather than from the field's.
    const cc::rectangle inner = box.screen_rect();
    const int top = inner.y + (inner.h - text::get_line_height(0, style.size)) / 2;
    text::draw_text(0, inner.x + kTextIndent, top, placeholder, &faint);
    return;
  }
  // The cut to 32 bits makes this time wrap after about 49.7 days.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  text_input_manager::draw_input(box, now, style, style, "", 0, 0, true, false, false, 0, false, 0);
}

void draw_login_button(qm::shared::render::IRenderer* r, const cc::rectangle& rect,
                       const char* label, bool highlighted, bool held, bool enabled) {
  if (r == nullptr) return;
  RgbaColor body = enabled ? RgbaColor{92, 62, 22, 235} : RgbaColor{40, 38, 36, 220};
  // Order decides the look: held overrides highlighted, and a disabled button ignores both.
  if (enabled && highlighted) body = RgbaColor{128, 88, 30, 245};
  if (enabled && held) body = RgbaColor{70, 46, 16, 245};
  const RgbaColor edge{200, 160, 80, 255};
  r->fill_rect(rect.x, rect.y, rect.w, rect.h, &body);
  r->draw_rect(rect.x, rect.y, rect.w, rect.h, &edge, 1);
  draw_label(-4, rect, label,
             enabled ? RgbaColor{255, 236, 190, 255} : RgbaColor{140, 136, 130, 255}, 16, kCentred);
}

void draw_login_label(qm::shared::render::IRenderer* r, const cc::rectangle& rect,
                      const char* label, bool highlighted) {
  if (r == nullptr) return;
  draw_label(-4, rect, label,
             highlighted ? RgbaColor{255, 215, 80, 255} : RgbaColor{200, 194, 184, 255}, 11,
             kCentred);
}

// The path is unused; an outline half the box's size stands in the middle of it. A box 20 by 20 at
// (0, 0) gives a 10 by 10 outline at (5, 5).
void draw_login_icon(const char*, int x, int y, int w, int h, const RgbaColor& tint) {
  qm::shared::render::IRenderer* r = renderer();
  if (r == nullptr || w <= 0 || h == 0) return;
  // A negative height means the box reaches upward from y: y = 100 with h = -20 covers 80 to 100.
  const int top = h < 0 ? y + h : y;
  const int height = h < 0 ? -h : h;
  r->draw_rect(x + w / 4, top + height / 4, w / 2, height / 2, &tint, 1);
}

// An index out of range gives an empty rectangle. The buttons touch each other: index 2 starts at
// 140 + 2 * 92 = 324. Their 22 pixels leave 4 above and below inside the 30-pixel bottom bar.
cc::rectangle login_menu_buttons_layout(int index) {
  if (index < 0 || index >= kLoginMenuButtonCount) return {};
  const int h = qm::shared::render::get_screen_layout().logical_height;
  return {kMenuBarLeft + index * kMenuButtonWidth, h - 26, kMenuButtonWidth, 22};
}

// Finds the label by id, not by position: 13 draws "Options". An id that is not in the table draws
// nothing.
void draw_login_menu_button(qm::shared::render::IRenderer* r, int id, const cc::rectangle& rect,
                            bool highlighted) {
  if (r == nullptr) return;
  for (int i = 0; i < kLoginMenuButtonCount; ++i) {
    if (kMenuIds[i] != id) continue;
    draw_label(-4, rect, kMenuLabels[i],
               highlighted ? RgbaColor{255, 215, 80, 255} : RgbaColor{216, 208, 192, 255}, 12,
               kCentred);
  }
}

cc::rectangle music_control_rect() {
  const SliderRect s = music_slider_rect();
  return {s.x, s.y, s.width, s.height};
}

// Not only a drawing call: while held is true, the slider also changes the music volume.
void draw_music_control(bool highlighted, bool held) {
  draw_music_slider(renderer(), highlighted, held);
}

cc::rectangle version_text_rect() {
  const int h = qm::shared::render::get_screen_layout().logical_height;
  return {10, h - 24, 120, 18};
}

// Sits 22 pixels above the version text with the same left edge and size, which leaves a gap of 4
// pixels between the two.
cc::rectangle update_link_rect() {
  const int h = qm::shared::render::get_screen_layout().logical_height;
  return {10, h - 46, 120, 18};
}

void draw_update_link(qm::shared::render::IRenderer* r, bool highlighted) {
  // State 0 means no update to announce, so no link is drawn.
  if (r == nullptr || login_update_check_state() == 0) return;
  const std::string latest = qm::client::frontend::latest_client_version();
  // Without a known version number the link still appears, just without the number.
  const std::string label = latest.empty() ? "Update available" : "Update available: " + latest;
  draw_label(-4, update_link_rect(), label.c_str(),
             highlighted ? RgbaColor{255, 215, 80, 255} : RgbaColor{120, 200, 255, 255}, 11,
             kMiddleLeft);
}

int login_update_check_state() { return qm::client::frontend::update_check_state() ? 1 : 0; }
