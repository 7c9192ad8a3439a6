// The drawing and text pieces the whispers and ignore-list windows share.
#pragma once

#include <string>

#include "client/render/render_types.h"

class IDialogBox;

namespace side_draw {

using qm::shared::render::RgbaColor;

// The black-shadow text style's effect number.
inline constexpr int kShadow = 3;

// The skinned body and header of `window` at its place, the close button lit
// under the mouse.
void window_frame(const IDialogBox& window, const char* title, int w, int h, int header_height);
// The mouse is on the header's close button.
bool on_close_button(const IDialogBox& window, int w, int header_height);

void fill(int x, int y, int w, int h, const RgbaColor& colour);
void outline(int x, int y, int w, int h, const RgbaColor& colour);
// Font 0; a size of 0 draws at the font's default size.
void text(int x, int y, const std::string& s, const RgbaColor& colour, int effect = 0, int size = 0);
// Centred both ways in the rectangle, no shadow.
void text_centred(int x, int y, int w, int h, const std::string& s, const RgbaColor& colour, int size);
// Left and top edges inside, right and bottom outside.
bool inside(int px, int py, int left, int top, int width, int height);
// Without leading and trailing spaces, tabs, line and page ends.
std::string trimmed(const std::string& s);

}  // namespace side_draw
