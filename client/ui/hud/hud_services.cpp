/*
 * Answers small questions for the HUD from the game screen, the game and its player. Where one of
 * these is absent the answer is false or 0, so callers need no null checks of their own.
 */
#include "client/ui/hud/hud_services.h"

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/windows/items/combat_rules.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

bool crusade_running() {
  const Screen_OnGame* screen = get_game_screen();
  return screen != nullptr && screen->crusade_active != 0;
}

int equipped_class_talent(const CGame* game) { return game != nullptr ? game->talent_id : 0; }

bool weapon_skill_mastered(const CGame* game) {
  const int skill = CombatRules::instance().weapon_skill_index();
  // The index is checked against the player's own table before the lookup, so no weapon skill or
  // an unknown one counts as not mastered.
  if (game == nullptr || game->player == nullptr || skill < 0 ||
      skill >= static_cast<int>(game->player->skill_levels.size())) {
    return false;
  }
  return game->player->skill_levels[static_cast<std::size_t>(skill)] == 100;
}

void play_hud_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }
