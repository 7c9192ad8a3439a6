// Frame arithmetic of the game screen: the tile under the mouse, the pulse, and when the local player may send the next command.
#include "client/world/screen/screen_update_rules.h"

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

// The helpers here keep no state of their own and work on what the caller passes in. Two turn
// numbers into numbers, while update_player_readiness reads the map cell under the player and
// leaves its verdict in the player's ready, last_command_ms and busy_until_ms fields. Its stamps
// are compared with now_ms, so both must come from the same clock. save_logout_settings copies
// live values into the configuration and saves last.
constexpr int kTilePixels = 32;
constexpr int kPulsePeriodMs = 4000;
// A walk of a hasted player ends sooner, so the next step may be asked earlier.
constexpr float kFastStepReady = 0.55f;
constexpr float kStepReady = 0.95f;
constexpr std::uint32_t kStandSettleMs = 100;
// Appearance byte that marks haste.
constexpr int kHasteByte = 27;

// A stamp of 0 means there is nothing to wait for; otherwise the stamped millisecond itself
// already counts as passed.
bool passed(std::uint32_t stamp, std::uint32_t now) { return stamp == 0 || now >= stamp; }

void make_ready(CPlayer& player) {
  player.ready = 1;
  player.last_command_ms = 0;
}

}  // namespace

int tile_under_pixel(int pixel, int origin, int view_tile, int view_pixel) {
  // With origin + view_tile at 10 and view_pixel at 0, pixel 16 gives 319 / 32 + 1 = 10 and pixel
  // 17 gives 320 / 32 + 1 = 11.
  return (pixel + (origin + view_tile) * kTilePixels + view_pixel - 17) / kTilePixels + 1;
}

int pulse_at(std::int64_t clock_ms) {
  const int t = static_cast<int>(clock_ms % kPulsePeriodMs);
  // 1500 ms gives 150 on the way up, 2000 the peak of 200, and 2500 gives 150 again on the way
  // down.
  return t < kPulsePeriodMs / 2 ? t / 10 : 200 - (t - kPulsePeriodMs / 2) / 10;
}

void update_player_readiness(CPlayer& player, const CMapData* map, int state,
                             std::uint32_t now_ms) {
  const MapCell* cell = map != nullptr ? map->cell_at(player.tile_x, player.tile_y) : nullptr;
  if (player.ready == 0) {
    if (player.action == 1 || player.action == 2) {
      if (cell != nullptr && cell->motion.returning == 0) {
        const float progress = cell->motion.progress;
        const float needed = cell->appearance[kHasteByte] != 0 ? kFastStepReady : kStepReady;
        // At progress 0.6 a hasted player is ready while others wait for 0.95; a full 1.0 counts
        // even if the motion is no longer active.
        if (progress >= 1.0f || (cell->motion.active != 0 && progress >= needed)) {
          make_ready(player);
        }
      }
    } else if (player.action == 0) {
      if (cell != nullptr && cell->animation.action == 0) {
        if (player.last_command_ms == 0 ||
            (now_ms - player.last_command_ms >= kStandSettleMs &&
             passed(player.busy_until_ms, now_ms))) {
          make_ready(player);
        }
      }
    }
    // A branch above may just have set last_command_ms to 0; an expired busy stamp then still
    // passes this test and is cleared in the same call.
    if (player.busy_until_ms != 0 && player.busy_until_ms >= player.last_command_ms &&
        now_ms >= player.busy_until_ms) {
      const bool hit_or_charge = cell != nullptr && cell->animation.action >= 6 &&
                                 cell->animation.action <= 8;
      if (!hit_or_charge) {
        player.busy_until_ms = 0;
        make_ready(player);
      }
    }
  }
  // This runs even for a player who is already ready, and needs no map cell.
  if (state == 2 && passed(player.busy_until_ms, now_ms)) make_ready(player);
}

void save_logout_settings(CGame& game) {
  ConfigManager& config = ConfigManager::get();
  config.set_magic_shortcut(game.magic_shortcut);
  for (int i = 0; i < static_cast<int>(game.slot_shortcuts.size()); ++i) {
    config.set_slot_shortcut(i, game.slot_shortcuts[static_cast<std::size_t>(i)]);
  }
  const AudioManager& audio = AudioManager::instance();
  ConfigManager::AudioSection& out = config.audio;
  out.masterVolume = audio.master_volume();
  out.soundVolume = audio.sound_volume();
  out.musicVolume = audio.music_volume();
  out.menuMusicVolume = audio.menu_music_volume();
  out.ambientVolume = audio.ambient_volume();
  out.uiVolume = audio.ui_volume();
  out.masterEnabled = audio.master_enabled();
  out.soundEnabled = audio.sound_enabled();
  out.musicEnabled = audio.music_enabled();
  out.ambientEnabled = audio.ambient_enabled();
  out.uiEnabled = audio.ui_enabled();
  config.dirty = true;
  config.save();
}
