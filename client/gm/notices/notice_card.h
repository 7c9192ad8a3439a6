// The modal card of a mute, a ban or suspension, or a closed server.
#pragma once

#include <cstdint>

struct PlayerNotice;

namespace qm::shared::render {
class IRenderer;
}

namespace gm_notices {

struct NoticeRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  // Right and bottom edges excluded.
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Centred on the logical screen, 20 pixels above the middle.
NoticeRect notice_card_rect();
NoticeRect notice_button_rect();

// Drawn again from the record every frame; the card keeps nothing.
void draw_player_notice(qm::shared::render::IRenderer* renderer, const PlayerNotice& notice,
                        bool with_backdrop);

}  // namespace gm_notices
