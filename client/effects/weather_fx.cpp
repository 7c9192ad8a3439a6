#include "client/effects/weather_fx.h"

WeatherFx& WeatherFx::instance() {
  static WeatherFx weather;
  return weather;
}

void WeatherFx::reset() {
  kind_ = 0;
  day_phase_ = 1;
}

// Nothing is bound before the world layer draws weather.
void WeatherFx::unbind() {}
