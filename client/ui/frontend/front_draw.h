// Drawing pieces the character selection and creation screens share: the
// titled section panel and the flat front-end button.
#pragma once

#include <string>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

namespace qm::client::frontend {

void draw_front_section_panel(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
                              const char* title, float alpha = 1.0f);
void draw_front_button(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
                       const char* label, bool hovered, bool enabled, float alpha, int font,
                       int size);
// A text centred on x with (x, y) its top; plain text until the chat text
// with emoji and colour codes has its own measure and draw.
void draw_centered_chat_text(int x, int y, const char* text, int effect, int size,
                             qm::shared::render::RgbaColor colour);
// "{h}h {mm}m" of a number of seconds.
std::string format_played_time(unsigned seconds);

// The section panel and the button in the call shape the creation screen
// uses: the current renderer, fully opaque.
void draw_section_panel(const char* title, int x, int y, int w, int h);
void draw_flat_button(int x, int y, int w, int h, const char* label, bool highlighted,
                      bool enabled, int font, int size);
bool mouse_over(int x, int y, int w, int h);

}  // namespace qm::client::frontend
