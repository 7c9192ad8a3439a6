// Small drawing pieces the auction house's tabs and forms share: the dark
// panel, separators, fonts and the text alignment flags.
#pragma once

#include <cstdint>

#include "client/windows/commerce/auction/auction_browse_view.h"

namespace auction {

inline constexpr int kBodyFont = 0;
inline constexpr int kHeaderFont = -3;
inline constexpr std::uint8_t kFlagCentre = 1;
inline constexpr std::uint8_t kFlagRight = 2;
inline constexpr std::uint8_t kFlagMiddle = 4;

// The tabs' dark panel.
inline void draw_dark_panel(int x, int y, int w, int h) {
  fill_box(x, y, w, h, 0x730A0705);
  frame_box(x, y, w, h, 0x73344E5C);
}

inline void draw_separator(int x, int y, int w) { fill_box(x, y, w, 1, 0xE6344E5C); }

}  // namespace auction
