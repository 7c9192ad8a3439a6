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

// The citizenship answer's type and town name; its reader takes no length.
constexpr std::size_t kCitizenshipAnswerSize = 16;
// The frame stage the window drawing is timed under.
constexpr int kWindowsPhase = 8;
// The world under the death screen loses colour and light as it darkens.
constexpr float kDeathSaturation = 0.65f;
constexpr float kDeathBrightness = 0.45f;

}  // namespace

// The order of the steps matters: windows settle their state first, the motes are drawn, the death
// effect is applied, and the windows and HUD come last, so they are drawn after the effect and not
// before it.
void Screen_OnGame::on_render() {
  if (dialog_manager_ != nullptr) dialog_manager_->update_all();
  qm::shared::sprite::draw_motes(game);
  // The motes need no window manager, so they are drawn even when there is none; everything below
  // depends on it.
  if (dialog_manager_ == nullptr) return;
  auto* death = dynamic_cast<DialogBox_DeathScreen*>(
      dialog_manager_->get_dialog(dialog_id::kDeathScreen));
  auto* renderer = qm::shared::render::get_renderer();
  // The window's own fade value drives the effect, so the picture changes in step with the death
  // screen and the effect stops once the window is disabled.
  if (death != nullptr && death->enabled && renderer != nullptr) {
    renderer->apply_death_effect(death->fade, kDeathSaturation, kDeathBrightness, 1.0f);
  }
  // No return may come between this call and its matching end, or the stage would stay open.
  frame_phase_begin(kWindowsPhase);
  dialog_manager_->draw_all();
  draw_hud_overlays();
  frame_phase_end(kWindowsPhase);
}

// Picks the handler by id alone; the type is ignored. True means the message was taken here, false
// leaves it to the caller.
bool Screen_OnGame::on_game_message(std::uint32_t id, std::uint16_t, const std::uint8_t* bytes,
                                    std::size_t length) {
  namespace net = qm::shared::net;
  if (game == nullptr) return false;
  switch (id) {
    case net::kMsgNpcMarkers:
      game->on_npc_markers(bytes, length);
      return true;
    case net::kMsgGuideMapList:
      game->on_guide_map_list(bytes, length);
      return true;
    case net::kMsgRecentKills:
      game->on_recent_kills(bytes, length);
      return true;
    case net::kMsgItemList:
      game->on_item_list(bytes, length);
      return true;
    case net::kMsgShortcutSlots:
      game->on_shortcut_slots(bytes, length);
      return true;
    case net::kMsgContentsText:
      game->on_contents_text(bytes, length);
      return true;
    case net::kMsgNewsText:
      game->on_news_text(bytes, length);
      return true;
    case net::kMsgCitizenship: {
      // The handler gets a pointer without a length, so it must be given a full 16 bytes. A 5-byte
      // message is followed by 11 zeros, a 40-byte one is cut to its first 16, and null bytes give
      // all zeros.
      std::array<std::uint8_t, kCitizenshipAnswerSize> answer{};
      if (bytes != nullptr) std::memcpy(answer.data(), bytes, std::min(length, answer.size()));
      game->on_citizenship_answer(answer.data());
      return true;
    }
    default:
      return false;
  }
}

void Screen_OnGame::on_world_event(const std::uint8_t*, std::size_t) {}
void Screen_OnGame::on_object_appear_leave(const std::uint8_t*, std::size_t) {}
void Screen_OnGame::on_ground_object(const std::uint8_t*, std::size_t) {}
void Screen_OnGame::on_spectator_shift(const std::uint8_t*, std::size_t) {}
void Screen_OnGame::on_warehouse_take_out(const std::uint8_t*, std::size_t) {}
