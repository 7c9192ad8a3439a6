#include "client/gm/notices/notice_card.h"

#include "client/ui/frontend/player_notice.h"

namespace gm_notices {

NoticeRect notice_card_rect() { return {}; }
NoticeRect notice_button_rect() { return {}; }

void draw_player_notice(qm::shared::render::IRenderer*, const PlayerNotice&, bool) {}

}  // namespace gm_notices
