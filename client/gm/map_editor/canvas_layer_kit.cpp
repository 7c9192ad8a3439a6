/*
 * Sends the editor layers' labels, fills and rounded squares down one of two routes: while a batch
 * is recording, a draw becomes a CanvasDraw added to it; otherwise it goes to the screen at once.
 * Labels and rounded squares are tested against the view first and dropped whole if they don't
 * fit.
 */
#include "client/gm/map_editor/canvas_layer_kit.h"

#include "client/gm/map_editor/canvas_batch.h"
#include "client/gm/map_editor/canvas_view.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"

namespace map_editor {

namespace {
constexpr std::uint32_t kShadow = tester_menu::rgba(0, 0, 0, 255);
}  // namespace

int label_width(const DialogBox_TesterMenu& menu, const std::string& text) {
  // Must use the same size and font as canvas_text, or the fit tests would measure a different
  // label.
  return menu.text_width(text, kLabelSize, kLabelFont);
}

void canvas_label(DialogBox_TesterMenu& menu, const CanvasView& v, int x, int y,
                  const std::string& text, std::uint32_t colour, bool shadow) {
  // The 2 spare pixels leave room for the shadow's shift: a 20 pixel text needs a 22 by 11 box.
  if (!v.fits(x, y, label_width(menu, text) + 2, kLabelHeight)) return;
  if (shadow) canvas_text(menu, x + 1, y + 1, text, kShadow);
  canvas_text(menu, x, y, text, colour);
}

void canvas_text(DialogBox_TesterMenu& menu, int x, int y, const std::string& text,
                 std::uint32_t colour) {
  if (CanvasBatch* batch = recording_batch()) {
    CanvasDraw d;
    d.kind = CanvasDraw::Kind::kLabel;
    d.x = x;
    d.y = y;
    d.colour = colour;
    d.font = tester_menu::font_for_text(kLabelFont, text.c_str());
    d.text = text;
    batch->add(std::move(d));
    return;
  }
  menu.draw_label(x, y, text, colour, kLabelSize, kLabelFont);
}

// Has no fit test of its own, so callers check the box first, as draw_monster does.
void canvas_fill(int x, int y, int w, int h, std::uint32_t colour) {
  if (CanvasBatch* batch = recording_batch()) {
    CanvasDraw d;
    d.kind = CanvasDraw::Kind::kFill;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.colour = colour;
    batch->add(std::move(d));
    return;
  }
  tester_menu::fill(x, y, w, h, colour);
}

void round_square(const CanvasView& v, int x, int y, int side, int radius, std::uint32_t colour) {
  if (!v.fits(x, y, side, side)) return;
  if (CanvasBatch* batch = recording_batch()) {
    CanvasDraw d;
    d.kind = CanvasDraw::Kind::kRound;
    d.x = x;
    d.y = y;
    d.w = side;
    // A square needs one side only, so `h` carries the corner radius for kRound.
    d.h = radius;
    d.colour = colour;
    batch->add(std::move(d));
    return;
  }
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const auto c = tester_menu::unpack(colour);
  r->fill_round_rect(x, y, side, side, radius, &c);
}

}  // namespace map_editor
