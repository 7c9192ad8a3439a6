// What the canvas' editor layers share: screen pixels from tile positions
// that stay sane for any server number, and the small labels they write.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

class DialogBox_TesterMenu;

namespace map_editor {

struct CanvasView;

// Far outside any canvas yet far from overflowing when sizes are added.
inline constexpr float kPixelLimit = 1.0e8f;

// Truncated toward zero; NaN and far values land at a harmless far pixel.
inline std::int32_t pixel(float f) {
  if (!(f == f)) return 0;
  if (f > kPixelLimit) f = kPixelLimit;
  if (f < -kPixelLimit) f = -kPixelLimit;
  return static_cast<std::int32_t>(f);
}

inline constexpr int kLabelSize = 8;
inline constexpr int kLabelFont = -4;
inline constexpr int kLabelHeight = 11;

int label_width(const DialogBox_TesterMenu& menu, const std::string& text);
// Drawn only when its box (width + 2 by 11) fits; `shadow` puts a black copy
// one pixel right and down under it.
void canvas_label(DialogBox_TesterMenu& menu, const CanvasView& v, int x, int y,
                  const std::string& text, std::uint32_t colour, bool shadow);
// A label or a fill as it stands, into the batch being made if there is one.
void canvas_text(DialogBox_TesterMenu& menu, int x, int y, const std::string& text,
                 std::uint32_t colour);
void canvas_fill(int x, int y, int w, int h, std::uint32_t colour);
// A filled rounded square, only when it lies wholly in the canvas.
void round_square(const CanvasView& v, int x, int y, int side, int radius, std::uint32_t colour);

}  // namespace map_editor
