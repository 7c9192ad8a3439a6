// The weather layer: snow, rain, lightning and the day phase over the world.
#pragma once

class WeatherFx {
 public:
  static WeatherFx& instance();

  // Start of the game: no weather, no particles, lightning and effects restarted.
  void reset();
  // End of the client: forgets the renderer, sprites and map it drew with.
  void unbind();

  int kind() const { return kind_; }
  int day_phase() const { return day_phase_; }

 private:
  WeatherFx() = default;
  int kind_ = 0;
  int day_phase_ = 1;
};
