// The refresh, teleport and naming the constructor and soldier posts share.
#include "client/windows/crusade/crusade_duty_actions.h"

#include <array>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/crusade/crusade_battle_map.h"
#include "client/windows/crusade/role_window_kit.h"
#include "client/windows/items/travel_manager.h"
#include "client/world/notify/world_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Compared with "less than", so a request goes out once 10001 ms or more have passed.
constexpr std::uint32_t kRefreshMs = 10001;
constexpr std::int32_t kStructuresRequest = 3;
constexpr std::size_t kAlreadyThereMessage = 16;
constexpr std::uint8_t kTopNoticeKind = 5;
constexpr std::size_t kCommandSize = 27;
constexpr int kHeader = 34;

}  // namespace

void play_crusade_duty_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

void refresh_crusade_duty_map(CGame& game) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // Unsigned subtraction stays right when the 32-bit clock wraps: a stamp 5 ms before the wrap and
  // a time 5 ms after it give 10. The stamp moves only when a request is sent, so calling this
  // each frame does not postpone the next one.
  if (now - screen->crusade_map_refresh_ms < kRefreshMs) return;
  game.send_position_command(kCrusadeBattleMap, kStructuresRequest);
  screen->crusade_map_refresh_ms = now;
}

bool crusade_teleport_point_set() { return TravelManager::instance().target_x != -1; }

bool crusade_duty_teleport(CGame& game) {
  const CPlayer* p = game.player;
  if (p == nullptr || !crusade_teleport_point_set()) return false;
  // Being on the target map already returns false just as a missing point does, so the caller
  // keeps its window open. The notice depends on the message text being found.
  if (game.map_key == TravelManager::instance().target_map) {
    if (const std::string* line = game_message_text(game, kAlreadyThereMessage)) {
      game.show_top_notice(*line, kTopNoticeKind);
    }
    return false;
  }
  std::array<std::uint8_t, kCommandSize> message{};
  // The tile sent is the player's own position; the teleport point itself is not put into the
  // message.
  make_common_command(message.data(), kCrusadeTeleportCommand, static_cast<std::int16_t>(p->tile_x),
                      static_cast<std::int16_t>(p->tile_y), 0);
  game.send_message(message.data(), message.size());
  return true;
}

std::string crusade_map_shown_name(const CGame& game, const std::string& key) {
  // Zeroed first, so a lookup that writes nothing leaves an empty string and the key is returned.
  char shown[64] = {};
  game.get_map_display_name(key.c_str(), shown);
  return shown[0] != '\0' ? std::string(shown) : key;
}

bool crusade_duty_common_click(IDialogBox& window, const RoleTab* tabs, int count, std::uint8_t& tab,
                               bool& help_open) {
  const qm::shared::render::IntRect close_box = window_close_button_rect(window.w, kHeader);
  if (window.is_mouse_in(close_box.x, close_box.y, close_box.width, close_box.height)) {
    window.close();
    play_crusade_duty_click();
    return true;
  }
  const Screen_OnGame* screen = get_game_screen();
  // The click is reported as handled although nothing was done, which keeps the window's own tab
  // from acting on it without a war. The close button was tested earlier and so still works.
  if (screen == nullptr || screen->crusade_active == 0 || window.game == nullptr) return true;
  const RoleTabLayout layout = layout_role_tabs(tabs, count);
  if (const int hit = hit_role_tab(window.x, window.y, layout); hit >= 0) {
    tab = static_cast<std::uint8_t>(hit);
    help_open = false;
    play_crusade_duty_click();
    return true;
  }
  if (mouse_in_window_rect(window.x, window.y, kRoleHelpButton)) {
    help_open = !help_open;
    play_crusade_duty_click();
    return true;
  }
  // Clicks outside the map are swallowed too while the help is open, so controls of the tab
  // beneath do not react.
  if (help_open) {
    if (mouse_in_window_rect(window.x, window.y, kRoleMapRect)) {
      help_open = false;
      play_crusade_duty_click();
    }
    return true;
  }
  return false;
}
