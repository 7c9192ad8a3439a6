// The window's outline from the background image's alpha, and the strip at
// the top that drags the window: arithmetic only, no window system.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_geometry.h"

namespace qm::launcher {

inline constexpr int kMainWidth = 800;
inline constexpr int kMainHeight = 600;
inline constexpr uint8_t kOpaqueAlpha = 12;

// One rectangle per run of pixels with alpha >= 12, row by row, the image
// centred in the 800-pixel-wide window. `rgba` holds `stride` bytes per row.
std::vector<platform::Rect> window_region_from_pixels(const uint8_t* rgba, int w, int h, int stride);

// True where a press drags the window: 0 <= y <= 35 and 0 <= x < W - 92.
bool is_caption_point(int x, int y, int client_width);

}  // namespace qm::launcher
