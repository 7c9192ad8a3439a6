// The weather layer's particles and clocks, reached by the drawing tests so
// that they can place drops, splashes and flakes by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "client/effects/weather/weather_fx.h"

struct WeatherFxTestAccess {
  static std::vector<RainDrop>& drops(WeatherFx& w) { return w.drops_; }
  static std::vector<RainSplash>& splashes(WeatherFx& w) { return w.splashes_; }
  static std::array<SnowFlake, kWeatherFlakes>& flakes(WeatherFx& w) { return w.flakes_; }
  static void set_now(WeatherFx& w, std::uint32_t now) { w.now_ = now; }
  static void set_cloud_start(WeatherFx& w, std::uint32_t start) { w.cloud_start_ = start; }
  static int& pile_index(WeatherFx& w) { return w.pile_index_; }
};
