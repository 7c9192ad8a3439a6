// Stand-in bodies of the frame update, the render pass and the message
// dispatch, kept until each gets its own file.
#include <algorithm>
#include <array>
#include <cstring>

#include "client/assets/clock.h"
#include "client/core/crash_reporter.h"
#include "client/core/frame_phase_timer.h"
#include "client/core/game.h"
#include "client/net/guide_decoders.h"
#include "client/net/messages.h"
#include "client/net/news_contents.h"
#include "client/net/static_data_sync.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/frontend/maintenance_notice.h"
#include "client/ui/frontend/update_check.h"
#include "client/ui/frontend/update_notices.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/world/player_record.h"
#include "client/world/screen_on_game.h"

namespace {


}  // namespace

void Screen_OnGame::on_update() {
  update_death_window();
  step_restart_countdown();
  qm::client::frontend::start_update_check(30);
  qm::client::frontend::open_update_notice_if_due(game);
  qm::client::frontend::open_maintenance_notice_if_due(game);
  if (game == nullptr || game->in_world == 0 || game->player == nullptr) return;
  const std::int64_t now = qm::shared::get_time_ms();
  if (crash_context_set_ && now - crash_context_ms_ < 1000) return;
  crash_context_set_ = true;
  crash_context_ms_ = now;
  const CPlayer& player = *game->player;
  // The player record carries no mana, stamina or level yet.
  qm::client::set_crash_context(game->m_account_name.c_str(), player.name.c_str(),
                                game->map_key.c_str(), player.tile_x, player.tile_y, player.hp, 0,
                                0, 0, qm::client::kClientVersionText);
}

