// The drawing kit the upgrade window and other tab windows share: coloured
// texts, section headers, a strip of text tabs and progress bars.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

namespace window_drawing {

// Sizes that follow the interface font size.
int small_size();
int tab_size();
int title_size();

inline constexpr int kTabStripWidth = 344;
inline constexpr int kTabHeight = 19;

// The size a strip's labels are drawn at: the tab size, or smaller when a
// label would not fit its `tab_width`-pixel tab.
int tab_strip_size(const char* const* labels, int count, int tab_width);

// A size of 0 or less draws at the font's default size.
void draw_text_colored(int x, int y, const char* text, qm::shared::render::RgbaColor colour,
                       int size);
void draw_text_right_in_box(int x, int y, int width, const char* text,
                            qm::shared::render::RgbaColor colour, int size);
// `right_text` may be null.
void draw_section_header(qm::shared::render::IRenderer* renderer, int x, int y, int width,
                         const char* title, const char* right_text);
void draw_tab_strip(qm::shared::render::IRenderer* renderer, int x, int y,
                    const char* const* labels, int count, int selected, int mouse_x, int mouse_y,
                    int y_offset, bool draw_baseline);
void draw_progress_bar(qm::shared::render::IRenderer* renderer, int x, int y, int width,
                       int height, float fraction, qm::shared::render::RgbaColor colour);

}  // namespace window_drawing
