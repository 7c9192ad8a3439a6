// Small drawing pieces the auction house's tabs and forms share: plain fills
// and frames in 0xAABBGGRR colours, the dark panel, separators and the text
// alignment flags.
#pragma once

#include <cstdint>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/rgba_word.h"

namespace auction {

inline constexpr int kBodyFont = 0;
inline constexpr int kHeaderFont = -3;
inline constexpr std::uint8_t kFlagCentre = 1;
inline constexpr std::uint8_t kFlagRight = 2;
inline constexpr std::uint8_t kFlagMiddle = 4;

inline void fill_area(int x, int y, int w, int h, std::uint32_t colour) {
  if (auto* renderer = qm::shared::render::get_renderer()) {
    const qm::shared::render::RgbaColor c = qm::shared::render::rgba(colour);
    renderer->fill_rect(x, y, w, h, &c);
  }
}

inline void frame_area(int x, int y, int w, int h, std::uint32_t colour) {
  if (auto* renderer = qm::shared::render::get_renderer()) {
    const qm::shared::render::RgbaColor c = qm::shared::render::rgba(colour);
    renderer->draw_rect(x, y, w, h, &c, 1);
  }
}

// The tabs' dark panel.
inline void draw_dark_panel(int x, int y, int w, int h) {
  fill_area(x, y, w, h, 0x730A0705);
  frame_area(x, y, w, h, 0x73344E5C);
}

inline void draw_separator(int x, int y, int w) { fill_area(x, y, w, 1, 0xE6344E5C); }

}  // namespace auction
