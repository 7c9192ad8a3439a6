// The compact card the connection overlays draw (a dark screen, a framed card
// with a header band) and the eight-dot spinner inside it.
#pragma once

#include <array>
#include <cstdint>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

namespace qm::client::frontend {

inline constexpr int kStatusCardWidth = 280;
inline constexpr int kStatusCardHeight = 120;
inline constexpr int kLostCardHeight = 130;

struct CardOrigin {
  int x = 0;
  int y = 0;
};

// Where a card of `height` sits, centred on the logical screen.
CardOrigin status_card_origin(int height);

// The dark screen and the card; returns the card's top-left corner.
CardOrigin draw_status_card(qm::shared::render::IRenderer* renderer, int height);

// One centred line of font 0 in the card's width, `top` below its top edge.
void draw_card_text(const CardOrigin& card, int top, int height, const char* text,
                    const qm::shared::render::RgbaColor& colour);

struct SpinnerDot {
  int x = 0;
  int y = 0;
  qm::shared::render::RgbaColor colour;
};

// The eight dots around (x + 138, y + 70); the bright one steps clockwise
// from the top every 100 ms.
std::array<SpinnerDot, 8> spinner_dots(const CardOrigin& card, std::int64_t clock_ms);
void draw_spinner(qm::shared::render::IRenderer* renderer, const CardOrigin& card,
                  std::int64_t clock_ms);

}  // namespace qm::client::frontend
