// Skinned controls: flat buttons with state overlays, check boxes, small icon
// buttons and tabs, in the active theme's colours.
#pragma once

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

// Draws the background and state overlay; returns the label colour to use.
qm::shared::render::RgbaColor draw_skin_button_bg(qm::shared::render::IRenderer* renderer, int x,
                                                  int y, int w, int h, bool hovered, bool pressed,
                                                  bool enabled, bool active);
// Pressed is the left button held; the label is upper-cased and fitted.
void draw_skin_button(qm::shared::render::IRenderer* renderer,
                      const qm::shared::render::IntRect& rect, const char* label, bool hovered,
                      bool enabled, bool active);
// The size a button label is drawn at: the setting's font size - 2 (9..28),
// smaller while wider than w - 6, not below 7.
int skin_button_label_size(const char* shown_label, int w);
void draw_skin_checkbox(qm::shared::render::IRenderer* renderer, int x, int y, int size,
                        bool checked, bool hovered, bool pressed);
// Kind 1 is a plus, anything else a minus.
void draw_skin_icon_button(qm::shared::render::IRenderer* renderer, int x, int y, int size,
                           int kind, bool hovered, bool pressed, bool enabled);
void draw_tab_glow(qm::shared::render::IRenderer* renderer, float centre_x, float label_width,
                   float y, float height, bool inactive);
void draw_tab_arrow(qm::shared::render::IRenderer* renderer, float x, float y, float height);
// Moves each colour channel toward white (lighten) or black by amount / 255.
qm::shared::render::RgbaColor shade_colour(const qm::shared::render::RgbaColor& colour,
                                           bool lighten, int amount);
