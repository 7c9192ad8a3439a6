// The text pieces the world labels share: the style every label line uses,
// measuring and writing a line at a point or centred on x, and the plate
// style in force this frame.
#pragma once

#include <string>

#include "client/render/render_types.h"
#include "client/world/render/object_labels.h"

namespace qm::shared::render {
class IRenderer;
}
class CGame;

namespace label_text {

qm::shared::render::RgbaColor rgba(const LabelColour& colour);
// Width of the text in the default font at a size (0: the font's default).
int width(const std::string& text, int size);
// Effect kind 3 (two black copies below), the default font.
void draw(int x, int y, const std::string& text, qm::shared::render::RgbaColor colour, int size);
void draw_centred(int centre_x, int y, const std::string& text,
                  qm::shared::render::RgbaColor colour, int size);
// The options window's preview style while it is set, else the saved one.
int effective_plate_style();
// The game's renderer, else the process-wide one; null before either exists.
qm::shared::render::IRenderer* renderer_of(const CGame* game);

}  // namespace label_text
