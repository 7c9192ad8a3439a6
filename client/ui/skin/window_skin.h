// The skinned window frame: body, header with its animated band, the close
// button and the paper panel. Coordinates are logical interface pixels.
#pragma once

#include <string>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

// Title font and its colour.
inline constexpr int kSkinFont = -3;
inline constexpr qm::shared::render::RgbaColor kSkinTitleColour{185, 179, 171, 255};

// The frame, and when `filled` the centre and the backdrop pattern.
void draw_window_body(qm::shared::render::IRenderer* renderer, float x, float y, float w, float h,
                      bool filled);
// `header_height` is the header's height on screen; `override_colour` (or null)
// replaces both accent colours.
void draw_window_header(qm::shared::render::IRenderer* renderer, float x, float y, float w,
                        const char* title, bool close_hovered, float header_height,
                        bool with_close, const qm::shared::render::RgbaColor* override_colour);
// The close button relative to the window's top-left corner.
qm::shared::render::IntRect window_close_button_rect(float w, float header_height);
// Alpha is clamped to 0..255.
void draw_skin_panel(qm::shared::render::IRenderer* renderer, float x, float y, float w, float h,
                     int alpha);
// The size a header title is drawn at: 15, smaller while wider than w - 80, not below 9.
int window_title_size(const std::string& shown_title, float w);
