// The notice card for a suspension, a chat mute or a closed server.
#pragma once

#include "client/ui/cc/control.h"
#include "client/ui/frontend/player_notice.h"

namespace qm::shared::render {
class IRenderer;
}

inline constexpr int kNoticeCardWidth = 460;
inline constexpr int kNoticeCardHeight = 232;

// The card's own OK button, centred on the logical screen like the card.
cc::rectangle player_notice_button_rect();

// Draws the card (and, with `backdrop`, a dark screen behind it) with its
// title, time left, reason code, text lines and OK button.
void draw_player_notice(qm::shared::render::IRenderer* renderer, const PlayerNotice& notice,
                        bool backdrop);
