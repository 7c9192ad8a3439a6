#include "client/effects/weather/weather_fx.h"

void WeatherFx::draw() {}
void WeatherFx::draw_rain() {}
void WeatherFx::draw_rain_3d() {}
void WeatherFx::draw_snow() {}
void WeatherFx::draw_snow_3d() {}
void WeatherFx::draw_clouds_and_flash() {}
