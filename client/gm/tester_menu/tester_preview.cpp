// The full-screen preview of what a measure shows the players: the ban or
// mute card from the sanction forms, or the server's closing banner and
// closed card from the Server tab, rebuilt every frame until a click.
#include "client/gm/tester_menu/notice_preview.h"

#include "client/gm/notices/closing_banner.h"
#include "client/gm/notices/notice_card.h"
#include "client/gm/notices/notice_text.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/world/player/player_record.h"

namespace tester_menu {

PlayerNotice preview_notice(int mode, const SanctionForm& ban, const SanctionForm& mute,
                            const server_tab_state& server, const std::string& gm_name,
                            std::int64_t now_s) {
  PlayerNotice notice;
  if (mode == kPreviewBanCard || mode == kPreviewMuteCard) {
    const bool banning = mode == kPreviewBanCard;
    const SanctionForm& form = banning ? ban : mute;
    notice.kind = static_cast<std::uint8_t>(mode);
    notice.duration_s = sanction_seconds(form, banning ? kBanKind : kMuteKind);
    notice.ends_at = now_s + notice.duration_s;
    notice.suspended = false;
    notice.gm_name = gm_name;
    notice.reason = form.reason;
    notice.detail = form.text;
  } else if (mode >= kPreviewClosedCard) {
    notice.kind = 4;
    notice.gm_name = gm_name;
    notice.reason = server.close_reason;
    notice.detail = server.broadcast_text;
  }
  return notice;
}

}  // namespace tester_menu

void DialogBox_TesterMenu::draw_preview() {
  using namespace tester_menu;
  drawing_popup = true;
  auto* ren = qm::shared::render::get_renderer();
  const CPlayer* me = player();
  const std::string gm_name = me != nullptr ? me->name : std::string();
  if (preview_mode == kPreviewClosingBanner) {
    const std::int32_t seconds = selected_close_seconds();
    gm_notices::draw_server_closing_banner(ren, seconds, seconds, server.close_reason,
                                           server.broadcast_text);
  } else {
    const PlayerNotice notice = preview_notice(preview_mode, ban_form, mute_form, server, gm_name,
                                               gm_notices::wall_clock_seconds());
    if (notice.kind != 0) gm_notices::draw_player_notice(ren, notice, true);
  }
  // Registered last, so it lies over every control the window drew.
  const auto& screen = qm::shared::render::get_screen_layout();
  add_hit({0, 0, screen.logical_width, screen.logical_height}, [this] { preview_mode = 0; });
  drawing_popup = false;
}
