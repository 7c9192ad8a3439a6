// The animated login scene behind the front-end screens, and the drawing
// pieces the front-end forms share (fields, buttons, bottom bar entries).
#pragma once

#include <cstdint>

#include "client/render/render_types.h"
#include "client/ui/cc/control.h"

namespace qm::shared::render {
class IRenderer;
}
namespace cc {
class textbox;
}

// True while the scene runs its transition animation.
bool login_scene_active();
// Starts the scene's transition towards `target`; false when the scene cannot
// run one (it has no painting loaded yet).
bool start_login_scene_transition(int target);

// Darkens the screen from the left edge up to x.
void draw_login_side_shade(int x);
// A panel title with a thin rule under it.
void draw_login_tab_title(int x, int y, int w, const char* title);
// A text field: frame, focus glow, the box's text, caret and placeholder.
void draw_login_input_field(qm::shared::render::IRenderer* renderer, const cc::rectangle& field,
                            const cc::textbox& box, const char* icon_path, float icon_scale,
                            const char* placeholder, bool wide);
void draw_login_button(qm::shared::render::IRenderer* renderer, const cc::rectangle& r,
                       const char* label, bool highlighted, bool held, bool enabled);
void draw_login_label(qm::shared::render::IRenderer* renderer, const cc::rectangle& r,
                      const char* label, bool highlighted);
// An image stretched into the rectangle; a negative h flips it. Front-end
// icons are not packed yet, so this draws a small marker in their place.
void draw_login_icon(const char* path, int x, int y, int w, int h,
                     const qm::shared::render::RgbaColor& tint);

// The bottom-bar entries in bar order: account creation, options, community,
// web site, exit.
inline constexpr int kLoginMenuButtonCount = 5;
cc::rectangle login_menu_buttons_layout(int index);
void draw_login_menu_button(qm::shared::render::IRenderer* renderer, int id,
                            const cc::rectangle& r, bool highlighted);

cc::rectangle music_control_rect();
void draw_music_control(bool highlighted, bool held);
cc::rectangle version_text_rect();
cc::rectangle update_link_rect();
void draw_update_link(qm::shared::render::IRenderer* renderer, bool highlighted);
// Not 0 when the update check found a newer client; the check is not part of
// the client yet.
int login_update_check_state();
