// The mode table and the small services screens and handlers call on the game.
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/effects/lighting/map_exploration.h"
#include "client/effects/world_fx/torch_flames.h"
#include "client/ui/front_end_screens.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/screen/screen_on_game.h"

// Full screens go through the fade and bring their mode byte with them at the swap; overlays
// appear at once, and this method sets no mode byte for them. Only 254 sets the byte directly.
void CGame::change_game_mode(std::uint8_t mode) {
  GameModeManager& modes = GameModeManager::instance();
  // The old overlay is cleared before make() runs, so it is uninitialised before the new one is
  // constructed. set_overlay() clears again and then finds nothing.
  auto overlay = [&](auto make) {
    modes.clear_overlay();
    modes.set_overlay(make());
  };
  // Any request other than 4 drops the flag at once, overlays included, even though a full screen
  // stays until the swap.
  if (mode != 4) in_world = 0;
  if (mode == 0 || mode == 5 || mode == 8) {
    forget_torch_flame_maps();
    MapExploration::clear_all();
  }
  switch (mode) {
    case 0: modes.set_screen<Screen_MainMenu>("Screen_MainMenu"); break;
    case 1: overlay([this] { return std::make_unique<Overlay_Connecting>(this); }); break;
    case 2: modes.set_screen<Screen_Loading>("Screen_Loading"); break;
    case 3: overlay([this] { return std::make_unique<Overlay_WaitInitData>(this); }); break;
    case 4: modes.set_screen<Screen_OnGame>("Screen_OnGame"); break;
    case 5: overlay([this] { return std::make_unique<Overlay_ConnectionLost>(this); }); break;
    case 6: overlay([this] { return std::make_unique<Overlay_Msg>(this); }); break;
    case 7: modes.set_screen<Screen_CreateAccount>("Screen_CreateAccount"); break;
    case 8: modes.set_screen<Screen_Login>("Screen_Login"); break;
    case 9: overlay([this] { return std::make_unique<Overlay_QueryForceLogin>(this); }); break;
    case 10:
      // Typed text and whisper targets are emptied so that they do not carry over to the next
      // character chosen.
      chat_input.clear();
      chat_input_prefix.clear();
      pending_whisper_target.clear();
      whisper_target.clear();
      text_input_manager::end_input();
      modes.set_screen<Screen_SelectCharacter>("Screen_SelectCharacter");
      break;
    case 11: modes.set_screen<Screen_CreateNewCharacter>("Screen_CreateNewCharacter"); break;
    case 12: overlay([this] { return std::make_unique<Overlay_WaitingResponse>(this); }); break;
    case 13: overlay([this] { return std::make_unique<Overlay_QueryDeleteCharacter>(this); }); break;
    case 14: overlay([this] { return std::make_unique<Overlay_LogResMsg>(this); }); break;
    case 15: overlay([this] { return std::make_unique<Overlay_ChangePassword>(this); }); break;
    case 17: overlay([this] { return std::make_unique<Overlay_VersionNotMatch>(this); }); break;
    case 254:
      // Leaving this way has no fade: the mode changes now and the running flag drops.
      modes.set_mode(254);
      running = false;
      break;
    case 255: modes.set_screen<Screen_Quit>("Screen_Quit"); break;
    default: break;  // 16 and unknown modes change nothing
  }
}

void CGame::show_top_notice(const std::string& text, std::uint8_t seconds) {
  // The cast gives null when there is no screen or another one is current; the notice is then
  // dropped, not kept for later.
  auto* screen = dynamic_cast<Screen_OnGame*>(GameModeManager::instance().current_screen());
  if (screen == nullptr) return;
  screen->top_notice_text = text;
  screen->top_notice_seconds = seconds;
  screen->top_notice_ms = qm::shared::get_time_ms();
}

void CGame::set_pending_login_message(const std::uint8_t* bytes, std::size_t length) {
  // A null pointer counts as an empty message whatever length came with it, so assign() gets an
  // empty range and clears the stored bytes.
  if (bytes == nullptr) length = 0;
  m_pending_login_message.assign(bytes, bytes + length);
}

std::int16_t CGame::get_npc_sprite_type(std::int16_t npc_type) const {
  // As an unsigned value a negative type becomes large (-1 is 65535), so the one comparison with
  // 199 rejects both ends. Unknown types give 0.
  const auto id = static_cast<std::uint16_t>(npc_type);
  if (id > 199 || npc_types[id].present == 0) return 0;
  return npc_types[id].sprite_type;
}
