#include "client/effects/weather/weather_fx.h"

void WeatherFx::update(std::uint32_t now) { now_ = now; }

void WeatherFx::update_rain(std::uint32_t) {}

void WeatherFx::spawn_drop(RainDrop&) {}

void WeatherFx::update_snow(std::uint32_t) {}
