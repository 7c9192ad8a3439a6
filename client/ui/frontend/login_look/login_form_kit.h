// The drawing kit of the front-end screens: the bottom menu, the form's
// buttons, fields, labels, panel shade and titles, the download and menu
// icons and the gradient strips the update link is built from. Stateless
// apart from the picture caches; every call reads the logical screen size
// again, so the screens may lay out and draw every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/cc/control.h"

namespace cc {
class textbox;
}

inline constexpr int kBottomBarHeight = 30;
// H - 30: where the bottom band starts.
int bottom_bar_top();

// Text along the bottom band: black shadow one pixel down-right, the font
// falling back to the default one for scripts it lacks.
void draw_bottom_bar_text(int x, int width, const char* text, int font, int size,
                          const qm::shared::render::RgbaColor& colour, std::uint8_t alignment);
// Widths of a menu label (font -3, size 10) and of the version line (font -4,
// size 12); font 0 for CJK text.
int measure_menu_label(const char* text);
int measure_version_text(const char* text);

// An icon scaled into (x, y, w, h), tinted, alpha blended into the current
// target; nothing when the picture or the target is missing.
void draw_login_icon(const char* path, float x, float y, float w, float h,
                     const qm::shared::render::RgbaColor& colour);

// The bottom menu in bar order.
struct LoginMenuEntry {
  const char* label;
  const char* icon;  // null: none
  int control_id;    // the id the login screen gives the entry
};
inline constexpr int kLoginMenuItemCount = 5;
const LoginMenuEntry& login_menu_entry(int k);
// The label's width, plus 14 when the entry's icon loads.
int login_menu_item_width(int k);
// The entry's click area: its content with 13 pixels on both sides, the row
// centred on the screen.
cc::rectangle login_menu_buttons_layout(int k);
void draw_login_menu_item(int k, const cc::rectangle& rect, bool hovered);

// A horizontal strip whose alpha follows the stops (position 0..1, alpha
// 0..1), in one colour; nothing for an empty list.
struct GradientStop {
  float position;
  float alpha;
};
struct StripColour {
  std::uint8_t r, g, b;
};
enum class StripBlend { alpha, additive };
void draw_gradient_strip(float x, float y, float w, float h, StripColour rgb,
                         const std::vector<GradientStop>& stops, StripBlend blend);
// The strip's vertices, two a stop (top then bottom), for the drawing above.
struct StripVertex {
  float x, y;
  qm::shared::render::RgbaColor colour;
};
std::vector<StripVertex> gradient_strip_vertices(float x, float y, float w, float h,
                                                 StripColour rgb,
                                                 const std::vector<GradientStop>& stops);

void draw_login_button(const cc::rectangle& rect, const char* label, bool hovered, bool pressed,
                       bool enabled);
// The frame, focus glow, icon and separator of a text field, then the box's
// shown text (masked for a password box), caret and selection.
void draw_login_input_field(const cc::rectangle& rect, const cc::textbox& box,
                            const char* icon_path, float icon_width_factor, const char* hint,
                            bool pass_through);
void draw_login_label(const cc::rectangle& rect, const char* text, bool hovered);
// The dark shade behind the form: from the left edge to `width`, above the
// bottom band.
void draw_login_panel_shade(int width);
void draw_login_tab_title(int x, int y, int w, const char* text);
