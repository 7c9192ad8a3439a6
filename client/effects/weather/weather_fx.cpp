/*
 * Holds the weather's state and the switches that change it, plus the lookup tables and the
 * settled-snow ring kept beside it. Switching the weather only records a kind and a drop target,
 * reseeds the flakes and starts or stops the rain loop; the per-frame step then moves the
 * particles towards that. Sound calls go through one WeatherAudio, which an override can replace.
 */
#include "client/effects/weather/weather_fx.h"

#include <cmath>

#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/world_effects_pass.h"
#include "client/media/audio_manager.h"

namespace {

constexpr int kEffectCategory = 2;

WeatherAudio*& audio_override() {
  static WeatherAudio* audio = nullptr;
  return audio;
}

// Ages run from -39 to 0, so at one step per 30 ms the flakes begin spread over about 1.2 s. Each
// lives its first 80 steps from world pixel (1, 1) with a nonzero landed_x; update_snow gives it a
// real place when its age reaches 80.
void reseed_flakes(std::array<SnowFlake, kWeatherFlakes>& flakes) {
  for (SnowFlake& f : flakes) {
    f.x = 1;
    f.y = 1;
    f.landed_x = 1;
    f.age = static_cast<std::int8_t>(-(qm::shared::rand_value() % 40));
  }
}

// The pile ring is a static of its own that reset() leaves alone, so it is emptied here as well.
[[maybe_unused]] const bool kWeatherReset = qm::shared::register_static_reset([] {
  audio_override() = nullptr;
  WeatherFx& weather = WeatherFx::instance();
  weather.unbind();
  weather.reset();
  snow_pile_ring() = SnowPileRing{};
});

}  // namespace

int weather_drop_target(int kind) {
  switch (kind) {
    case 1: return 140;
    case 2: return 350;
    case 3: return 700;
    default: return 0;
  }
}

int weather_flake_count(int kind) {
  switch (kind) {
    case 4: return 120;
    case 5: return 300;
    case 6: return 600;
    default: return 0;
  }
}

SnowPileRing& snow_pile_ring() {
  static SnowPileRing ring;
  return ring;
}

const std::array<float, 30>& weather_ring_table() {
  static const std::array<float, 30> table = [] {
    std::array<float, 30> t{};
    constexpr double kTurn = 6.283185307179586;
    for (int i = 0; i < 15; ++i) {
      t[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(kTurn * i / 14.0));
      t[static_cast<std::size_t>(15 + i)] = static_cast<float>(std::sin(kTurn * i / 14.0));
    }
    return t;
  }();
  return table;
}

bool WeatherAudio::sounds_on() const { return AudioManager::instance().get_sound_enabled(); }
bool WeatherAudio::ambient_on() const { return AudioManager::instance().get_ambient_enabled(); }
bool WeatherAudio::music_on() const { return AudioManager::instance().get_music_enabled(); }
void WeatherAudio::play_loop(int id) { AudioManager::instance().play_looping_sound(kEffectCategory, id); }
void WeatherAudio::stop(int id) { AudioManager::instance().stop_sound(kEffectCategory, id); }

void WeatherFx::set_audio(WeatherAudio* audio) { audio_override() = audio; }

// The override is looked up on each call, so a swap takes effect at once.
WeatherAudio& WeatherFx::audio() {
  static WeatherAudio real;
  return audio_override() != nullptr ? *audio_override() : real;
}

WeatherFx& WeatherFx::instance() {
  static WeatherFx weather;
  return weather;
}

// Keeps the pointers without owning them. The view origin is read again each frame, so it must
// stay valid until unbind().
void WeatherFx::bind(qm::shared::render::IRenderer* renderer, SpriteTable* effect_sprites,
                     const std::int32_t* view_origin) {
  renderer_ = renderer;
  effect_sprites_ = effect_sprites;
  view_ = view_origin;
}

void WeatherFx::unbind() {
  renderer_ = nullptr;
  effect_sprites_ = nullptr;
  view_ = nullptr;
  map_ = nullptr;
}

void WeatherFx::reset() {
  active_ = false;
  kind_ = 0;
  snow_last_step_ = 0;
  drop_target_ = 0;
  flash_start_ = 0;
  server_kind_ = 0;
  festive = false;
  snow_tiles = 0;
  day_phase_ = 1;
  cloud_start_ = 0;
  cloud_next_ = 0;
  rain_last_update_ = 0;
  pile_index_ = 0;
  rain_loop_ = false;
  clear_particles();
}

// Drops are switched off in place, so the pool keeps its size. The fresh flag lets the next drops
// start part of the way down.
void WeatherFx::clear_particles() {
  flakes_.fill(SnowFlake{});
  for (RainDrop& d : drops_) d.active = false;
  splashes_.clear();
  fresh_spawn_ = true;
  qm::shared::effects::clear_world_particles();
}

void WeatherFx::set_weather(bool on, int kind) {
  WeatherAudio& sound = audio();
  sound.stop(kRainSoundId);
  if (on) {
    active_ = true;
    kind_ = static_cast<std::int8_t>(kind);
    drop_target_ = weather_drop_target(kind_);
    fresh_spawn_ = true;
    // Started even with ambient sounds off: that group is silent then.
    if (sound.sounds_on() && is_rain_kind(kind_)) sound.play_loop(kRainSoundId);
    // False while ambient sounds are off, so that update() restarts the loop once when they
    // return.
    rain_loop_ = is_rain_kind(kind_) && sound.sounds_on() && sound.ambient_on();
    reseed_flakes(flakes_);
  } else {
    active_ = false;
    kind_ = 0;
    // Drops in the air still finish their fall; a zero target only stops them from starting again.
    drop_target_ = 0;
  }
  pile_index_ = 0;
}

void WeatherFx::set_time_of_day(int phase) { day_phase_ = phase; }

// Zero means no flash, so a time of 0 is stored as 1. The time is that of the last update().
void WeatherFx::trigger_flash() { flash_start_ = now_ != 0 ? now_ : 1; }
