// The small hint box the social and statistics windows show above a hovered
// element: a title and a short wrapped text.
#pragma once

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

inline constexpr int kHintTooltipWidth = 220;
inline constexpr int kHintTooltipHeight = 66;

// The box's place: above `rect`, kept inside the screen's width; below it when
// there is no room above.
qm::shared::render::IntRect hint_tooltip_rect(const qm::shared::render::IntRect& rect, int screen_width);

void draw_hint_tooltip(qm::shared::render::IRenderer* renderer, const qm::shared::render::IntRect& rect,
                       const char* title, const char* text, int screen_width);
