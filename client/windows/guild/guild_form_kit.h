// The pieces every guild form draws with: hit ranges with excluded upper
// bounds, skinned buttons that show hover, input boxes that the typed box
// follows, separators, list rows, scrollbars and the wheel's row step.
#pragma once

#include <string>

#include "client/render/render_types.h"

namespace guild_form {

// The window's width, across which titles are centred.
inline constexpr int kWindowWidth = 360;

bool hit(int mx, int my, int left, int top, int width, int height);
// A skinned button, hovered while the mouse is on it.
void button(int left, int top, int width, int height, const char* label, int mx, int my);
// The input box's fill and border.
void input_box(int left, int top, int width, int height);
// `text` at (tx, ty): the running typed box is moved there when it is bound
// to `text`, otherwise the text is drawn in the typed-text colour.
void field_text(const std::string& text, int tx, int ty);
void separator(int left, int top, int width);
void fill(int left, int top, int width, int height, const qm::shared::render::RgbaColor& colour);
void outline(int left, int top, int width, int height, const qm::shared::render::RgbaColor& colour);
// A text centred across the window at `top`.
void centred(int window_x, int top, const char* text, const qm::shared::render::RgbaColor& colour);
void text_at(int left, int top, const std::string& text, const qm::shared::render::RgbaColor& colour);
// The frame's wheel as a row step: -1 turned forward (back a row), 1 back,
// 0 unmoved.
int wheel_step();
// Scroll clamped to [0, max(0, total - shown)].
int clamp_scroll(int scroll, int total, int shown);
// A vertical scrollbar: the track, and the thumb of `thumb` pixels placed by
// scroll / max_scroll along it.
void scrollbar(int left, int top, int width, int track, int thumb, int scroll, int max_scroll,
               const qm::shared::render::RgbaColor& thumb_colour);

}  // namespace guild_form
