// The descriptive fields of a clip: where it was watched and who killed the
// player, from the death screen's recap.
#include "client/media/death_replay_clip.h"

#include <cstring>

#include "client/core/game.h"
#include "client/media/death_replay_recorder.h"
#include "client/ui/dialogs/death_recap.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::size_t kRecapKillerKindAt = 26;
constexpr std::size_t kRecapKillerAt = 27;
constexpr std::size_t kRecapNameField = 32;
constexpr std::uint8_t kKillerIsPlayer = 1;
static_assert(kRecapKillerAt + kRecapNameField <= kDeathRecapSize);
// get_map_display_name writes at most 20 characters and a NUL.
constexpr std::size_t kMapNameBuffer = 21;

const DialogBox_DeathScreen* death_screen() {
  Screen_OnGame* screen = get_game_screen();
  DialogManager* dialogs = screen != nullptr ? screen->dialogs() : nullptr;
  if (dialogs == nullptr) return nullptr;
  return dynamic_cast<const DialogBox_DeathScreen*>(dialogs->get_dialog(dialog_id::kDeathScreen));
}

}  // namespace

void DeathReplayRecorder::fill_clip_info(CGame& game, qm::client::death_replay::clip& clip) {
  if (clip.info_filled) return;
  clip.info_filled = true;

  char shown[kMapNameBuffer] = {};
  game.get_map_display_name(game.map_key.c_str(), shown);
  clip.map_name = shown[0] != '\0' ? std::string(shown) : game.map_key;

  const DialogBox_DeathScreen* death = death_screen();
  if (death == nullptr || !death->recap_present) return;
  const auto& bytes = death->recap.bytes;
  // Not the recap's own reader: that one names an absent killer "Unknown".
  const auto* name = reinterpret_cast<const char*>(bytes.data() + kRecapKillerAt);
  clip.killer_name.assign(name, strnlen(name, kRecapNameField));
  clip.killer_damage = death->recap.total_damage();
  clip.killed_by_player = bytes[kRecapKillerKindAt] == kKillerIsPlayer;
}
