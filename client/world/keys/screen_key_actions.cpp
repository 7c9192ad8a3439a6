// The 47 key-binding actions of the game screen, one table row each.
#include <array>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/ui/hud/bar_input.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/items/spell_caster.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/options/sys_menu_window.h"
#include "client/windows/traps/trap_kinds.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/player/player_record.h"
#include "client/world/keys/screen_keys_shared.h"
#include "client/world/screen/screen_on_game.h"

namespace keys = qm::client::keys;

namespace {

// Turns a key-binding action number into its effect. Screen_OnGame::run_key_action is the entry:
// it first tests the number ranges that share a handler, then switches on the single actions. Its
// result tells the caller whether the key was used up; false lets the key go on to the fixed keys.
// Many actions are passed to the shared keys functions or to the game, while the button bar
// design, the ascended talent and the start of the logout countdown are worked out here.
void post(CGame& game, const char* text) { game.add_event_message(text, 10, true); }

// Gate for the toggles that need Ctrl. Actions 27 and 28 return true even when it fails, so the
// key is then used up without effect.
bool quiet_world_with_ctrl() {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  return input != nullptr && input->is_ctrl_down() && keys::in_world() &&
         !keys::text_input_active();
}

struct HudDesign {
  int style;
  const char* name;
};
constexpr std::array<HudDesign, 5> kHudDesigns{{
    {0, "Classic"}, {2, "New"}, {3, "Compact"}, {4, "Super Compact"}, {5, "Hide The Bar"}}};

// Steps by position in kHudDesigns and not by style number, because the numbers have a gap: style
// 2 sits at index 1, so index 2, style 3, follows; style 5 at index 4 wraps to index 0, style 0.
// Does nothing until the bar pieces are loaded.
void cycle_button_bar_design(CGame& game) {
  if (!qm::hud::button_bar_pieces_loaded()) return;
  const int current = ConfigManager::get().display.hudStyle;
  std::size_t at = 0;
  for (std::size_t i = 0; i < kHudDesigns.size(); ++i) {
    if (kHudDesigns[i].style == current) at = i;
  }
  // A style outside the list counts as the first, so the next is the second.
  const HudDesign& next = kHudDesigns[(at + 1) % kHudDesigns.size()];
  ConfigManager::get().set_hud_style(next.style);
  game.add_event_message((std::string("Button Bar: ") + next.name).c_str(), 10, true);
}

void cast_ascended_talent(CGame& game) {
  if (game.ascended_talent == 0) return;
  // The answer comes from the last unblocked wasd_move_step, so it still holds during frames in
  // which the keyboard step is blocked.
  if (game.is_moving_by_keys()) {
    post(game, "Stop running before using the talent.");
    return;
  }
  if (game.player == nullptr) return;
  std::int16_t x = -1;
  std::int16_t y = -1;
  std::uint16_t id = 0;
  game.get_pending_target(x, y, id);
  std::array<std::uint8_t, 27> message{};
  make_common_command(message.data(), 2734, game.player->x, game.player->y, 0);
  // Widening through int32 keeps the sign, so a coordinate left at -1 is sent as FFFFFFFF and not
  // as 65535. The three fields take bytes 11 to 22.
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(std::int32_t{x}));
  qm::shared::net::put_u32(message.data() + 15, static_cast<std::uint32_t>(std::int32_t{y}));
  qm::shared::net::put_u32(message.data() + 19, id);
  game.send_message(message.data(), message.size());
  game.remember_player_position();
}

}  // namespace

// A count already between 0 and 11 is left running, so asking again at 5 does not put it back to
// 11. A pending character switch also keeps a new count from starting.
void Screen_OnGame::start_logout_countdown() {
  if (!keys::in_world() || game->character_switch_pending != 0) return;
  if (logout_countdown >= 0 && logout_countdown <= 11) return;
  logout_countdown = 11;
  logout_tick_ms = keys::now_ms();
}

bool Screen_OnGame::run_key_action(int action) {
  // Indexed by the action itself, so the first five zeros are padding: action 5 toggles window 1,
  // action 8 window 15 and action 12 window 74.
  static constexpr int kToggledWindows[] = {0, 0, 0, 0, 0, 1, 2, 3, 15, 10, 7, 19, 74};
  if (action >= 1 && action <= 3) {
    game->use_function_hotkey(action);
    return true;
  }
  if (action >= 5 && action <= 12) {
    keys::toggle_window(*this, kToggledWindows[action]);
    return true;
  }
  if (action >= qm::hud::kFirstBarSlotAction && action <= qm::hud::kLastBarSlotAction) {
    qm::hud::bar_slot_action(qm::hud::button_bar_host(), action, qm::shared::get_time_ms());
    return true;
  }
  // Actions 43 to 46 select trap slots 0 to 3; action 26 below selects slot 0 as well.
  if (action >= 43 && action <= 46) {
    if (game != nullptr) game->select_trap_slot(action - 43);
    return true;
  }
  switch (action) {
    case 4:
      if (keys::in_world()) SpellCaster::instance().cast_spell(game->magic_shortcut);
      return true;
    case 13:
      game->take_screenshot();
      return true;
    case 14:
      keys::zoom_minimap(*game, +1);
      return true;
    case 15:
      keys::zoom_minimap(*game, -1);
      return true;
    case 16:
      cast_ascended_talent(*game);
      return true;
    case 17:
      keys::send_player_command(*game, 2725, false);
      return true;
    case 18:
      reload_backup_chat();
      return true;
    case 19:
      whisper_previous_target();
      return true;
    case 21:
      start_logout_countdown();
      return true;
    case 22:
      // Without chat focus the key is passed on, so it can still serve as a fixed key.
      if (!keys::chat_window_has_focus(*this)) return false;
      if (DialogBox_ChatHistory* chat = chat_history_window(dialogs())) chat->toggle_search();
      return true;
    case 24:
      if (!keys::in_world()) return false;
      if (auto* book = dynamic_cast<DialogBox_Magic*>(dialogs() != nullptr ? dialogs()->get_dialog(DialogBox_Magic::kId) : nullptr)) {
        book->cycle_view();
      }
      return true;
    case 23:
      if (!keys::in_world()) return false;
      // A true result also means that dialogs() is not null. Closing takes window 18 down along
      // with 35, while opening asks for 35 alone.
      if (keys::window_open(*this, 35)) {
        dialogs()->disable_dialog(35);
        dialogs()->disable_dialog(18);
      } else if (dialogs() != nullptr) {
        dialogs()->enable_dialog(35, 0, 0, 0, nullptr);
      }
      return true;
    case 25:
      keys::toggle_window(*this, kTrapConfigWindowId);
      return true;
    case 26:
      if (game != nullptr) game->select_trap_slot(0);
      return true;
    case 27:
      if (quiet_world_with_ctrl() && game->player != nullptr) {
        std::uint8_t& flag = game->player->auto_attack_mode;
        flag = flag != 0 ? 0 : 1;
        post(*game, flag != 0 ? "Auto Attack Mode has been enabled."
                              : "Auto Attack Mode has been disabled.");
      }
      return true;
    case 28:
      if (quiet_world_with_ctrl()) {
        ConfigManager& config = ConfigManager::get();
        const int level = config.display.detailLevel;
        // Cycles 0, 1, 2 and back to 0; a level outside that range also lands on 0.
        const int next = level == 0 ? 1 : level == 1 ? 2 : 0;
        config.set_detail_level(next);
        post(*game, next == 1 ? "Detail Level : Medium"
                              : next == 2 ? "Detail Level : High" : "Detail Level : Low");
      }
      return true;
    case 29:
      toggle_sound_and_music();
      return true;
    case 30:
      whisper_target();
      return true;
    case 31: {
      ConfigManager& config = ConfigManager::get();
      config.set_zoom_map(!config.display.zoomMap);
      return true;
    }
    case 32:
      cycle_button_bar_design(*game);
      return true;
    case 47:
      open_trap_wheel();
      return true;
    default:
      // 20 and 24 have no handler: the key goes on to the fixed keys.
      return false;
  }
}
