/*
 * Undoes the scaling of the logical screen onto the window, then truncates and clamps the result
 * to a valid pixel.
 */
#include "client/render/mouse_mapping.h"

#include <algorithm>

namespace qm::shared::render {

// Double precision: in single precision 960 / (1920 / 800) lands just under
// 400 and a centre click would map one pixel off.
LogicalPoint map_window_to_logical(int px, int py, int client_width, int client_height,
                                   bool stretch, int logical_width, int logical_height) {
  const double cw = static_cast<double>(client_width);
  const double ch = static_cast<double>(client_height);
  const double lw = static_cast<double>(logical_width);
  const double lh = static_cast<double>(logical_height);
  double x = 0.0;
  double y = 0.0;
  // With an empty client area the scale would be zero and divided by, so the result stays (0, 0).
  if (client_width > 0 && client_height > 0) {
    if (stretch) {
      x = static_cast<double>(px) / (cw / lw);
      y = static_cast<double>(py) / (ch / lh);
    } else {
      // The smaller scale fits both axes. For 1920x1080 onto 800x600 it is 1.8, leaving side bars
      // of (1920 - 1440) / 2 = 240, so x 960 gives 720 / 1.8 = 400.
      const double s = std::min(ch / lh, cw / lw);
      x = (static_cast<double>(px) - (cw - lw * s) * 0.5) / s;
      y = (static_cast<double>(py) - (ch - lh * s) * 0.5) / s;
    }
  }
  return {std::clamp(static_cast<int>(x), 0, logical_width - 1),
          std::clamp(static_cast<int>(y), 0, logical_height - 1)};
}

}  // namespace qm::shared::render
