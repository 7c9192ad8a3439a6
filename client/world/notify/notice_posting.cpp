/*
 * Posts event lines in the notice colour, finds the game screen's windows and plays outcome sounds
 * through the shared AudioManager. window_open builds on windows(), so without a game screen it
 * answers false.
 */
#include "client/world/notify/notice_posting.h"

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace notify_post {
namespace {
constexpr int kCharacterSounds = 0;
constexpr int kEffectSounds = 2;
constexpr int kNearby = 5;
}  // namespace

void line(CGame& game, const char* text) { game.add_event_message(text, kNoticeColour, true); }

DialogManager* windows() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->dialogs() : nullptr;
}

bool window_open(int id) {
  const DialogManager* dialogs = windows();
  return dialogs != nullptr && dialogs->is_enabled(id);
}

void effect_sound(int id) { AudioManager::instance().play_sound(kEffectSounds, id, kNearby, 0); }

// A null player stays silent, as do types such as 0 or 7. The two ranges do not overlap, so at
// most one sound plays, at distance 0.
void voice_sound(const CGame& game) {
  if (game.player == nullptr) return;
  const int type = game.player->player_type;
  if (type >= 1 && type <= 3) AudioManager::instance().play_sound(kCharacterSounds, 21, 0, 0);
  if (type >= 4 && type <= 6) AudioManager::instance().play_sound(kCharacterSounds, 22, 0, 0);
}

}  // namespace notify_post
