// The world around the player as the server sets it: day phase and light,
// weather with its sandstorm transition, map effects, the Viderid's rise,
// area particles, and the class trial and talent timer.
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/weather/light_focus.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/weather/weather_fx.h"
#include "client/media/audio_manager.h"
#include "client/render/area_particles.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/notify/world_notice_state.h"
#include "client/world/notify/world_notices.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kEffectSounds = 2;
constexpr int kDaySound = 32;
constexpr int kNightSound = 31;
constexpr int kDay = 1;
constexpr int kNight = 2;
constexpr int kSeasonalNight = 3;
constexpr int kSandstorm = 7;
constexpr int kMapEffect = 255;
constexpr int kTile = 32;
constexpr int kHalfTile = 16;

// Cut to 32 bits, so the value wraps to 0 after about 49.7 days; unsigned differences between two
// readings still come out right across the wrap.
std::uint32_t client_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

bool snowfall(int kind) { return kind >= 4 && kind <= 6; }

// Without a game screen the flag is dropped, not kept for a later screen.
void set_seasonal(std::uint8_t flag) {
  if (Screen_OnGame* screen = get_game_screen()) screen->seasonal = flag;
}

}  // namespace

void notice_day_phase(CGame&, const NotifyReader& message) {
  const std::uint8_t phase = message.u8(6);
  WeatherFx& weather = WeatherFx::instance();
  weather.set_time_of_day(phase);
  // The light takes the phase as received. On phase 3 it therefore stays at 3, although the
  // weather is put back to kNight further down.
  set_light_level(phase);
  switch (phase) {
    case kDay:
      set_seasonal(0);
      world_sound(kEffectSounds, kDaySound);
      return;
    case kNight:
      set_seasonal(0);
      world_sound(kEffectSounds, kNightSound);
      return;
    case kSeasonalNight: {
      // Decided by the weather at the moment the notice arrives: kind 5 makes the night seasonal,
      // kind 2 leaves it an ordinary one.
      const std::uint8_t seasonal = snowfall(weather.kind()) ? 1 : 0;
      set_seasonal(seasonal);
      weather.festive = seasonal != 0;
      world_sound(kEffectSounds, kNightSound);
      // The seasonal night draws as night.
      weather.set_time_of_day(kNight);
      return;
    }
    // An unknown phase has already reached the weather and the light above, but plays no sound and
    // leaves the seasonal flag as it was.
    default: return;
  }
}

void notice_weather(CGame& game, const NotifyReader& message) {
  // A signed byte: unknown kinds, negative ones included, show no particles.
  const std::int8_t kind = message.i8(6);
  WeatherFx& weather = WeatherFx::instance();
  // Must be read before the setters below, or the change of kind could no longer be seen.
  const int before = weather.kind();
  weather.set_server_kind(kind);
  if (kind == 0) {
    weather.set_weather(false, 0);
  } else {
    weather.set_weather(true, kind);
    if (snowfall(kind) && AudioManager::instance().get_music_enabled()) game.start_map_music();
  }
  const int after = weather.kind();
  // Only entering or leaving a sandstorm starts a light transition: 7 to 0 starts one with false,
  // 0 to 7 one with true, while 7 to 7 or 1 to 3 starts none.
  if (before != after && (before == kSandstorm || after == kSandstorm)) {
    set_light_transition(after == kSandstorm, client_ms());
  }
}

void notice_map_effect(CGame& game, const NotifyReader& message) {
  if (game.effects == nullptr) return;
  const int x = message.i16(6);
  const int y = message.i16(8);
  // The same tile is passed for both coordinate pairs, and the value at byte 10 is scaled by ten:
  // 30 goes on as 300.
  game.effects->add_effect(kMapEffect, x, y, x, y, 0, message.i16(10) * 10, 0);
}

void notice_viderid_rise(CGame& game, const NotifyReader& message) {
  dispatcher_payloads::RiftNotice notice;
  if (!dispatcher_payloads::read_rift_notice(message, notice)) {
    // Asked first so that the message string is not built when error logging is off.
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error,
                        "[notify] rift of " + std::to_string(message.length()) + " bytes ignored");
    }
    return;
  }
  qm::client::viderid_fx::on_rift_notify(game, notice.type, notice.x, notice.y, notice.direction);
}

void notice_area_particles(const NotifyReader& message) {
  const int tile_x = message.i16(6);
  const int tile_y = message.i16(8);
  // The position is the tile's centre in pixels: tile 10 gives 10 * 32 + 16 = 336. Bytes 11 and 12
  // count half tiles, so 3 becomes 48 pixels. The last value is in hundreds, and even 65535 * 100
  // fits 32 bits.
  AreaParticles::instance().set(message.u8(10), tile_x * kTile + kHalfTile,
                                tile_y * kTile + kHalfTile, message.u8(11) * kHalfTile,
                                message.u8(12) * kHalfTile, message.u16(14),
                                std::uint32_t{message.u16(16)} * 100);
}

void notice_trial_state(const NotifyReader& message) {
  ClassTrialState& trial = world_notice_state().trial;
  const std::uint8_t active = message.u8(6);
  const std::uint8_t complete = message.u8(7);
  // Compares the stored values with the new ones, so it has to run before they are overwritten
  // below. If one report turns both flags on, the notice is set and then cleared, ending at 0.
  if (trial.initialised != 0) {
    if (trial.active == 0 && active != 0) trial.started_notice = 1;
    if (trial.complete == 0 && complete != 0) trial.started_notice = 0;
  }
  trial.active = active;
  trial.complete = complete;
  // Six 32-bit values at bytes 8, 12, 16, 20, 24 and 28; a full report is thus at least 32 bytes
  // long.
  for (std::size_t i = 0; i < trial.progress.size(); ++i)
    trial.progress[i] = message.i32(8 + 4 * i);
  trial.initialised = 1;
}

void notice_talent_timer(CGame& game, const NotifyReader& message) {
  // The message carries a duration in milliseconds and the field keeps the end time. The sum is
  // unsigned and wraps; stored as signed, it can read as negative. A message too short for the
  // value gives an end time of now.
  game.talent_cooldown_end = static_cast<std::int32_t>(client_ms() + message.u32(6));
}
