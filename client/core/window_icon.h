// The client's built-in 32x32 window icon.
#pragma once

#include <cstdint>

inline constexpr unsigned kWindowIconSize = 32;

// 32 * 32 RGBA pixels, row by row; made once, valid for the process.
const std::uint8_t* window_icon_rgba();
