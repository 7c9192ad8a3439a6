#include "client/effects/weather_fx.h"

WeatherFx& WeatherFx::instance() {
  static WeatherFx weather;
  return weather;
}

void WeatherFx::reset() {
  kind_ = 0;
  on_ = false;
  day_phase_ = 1;
  seasonal = 0;
  snow_tiles = 0;
}

void WeatherFx::unbind() {
  renderer_ = nullptr;
  effect_sprites_ = nullptr;
  view_ = nullptr;
  map_ = nullptr;
}

// No particles exist before the weather layer draws.
void WeatherFx::reset_particles() {}
