// The announced sandstorm front (the light focus) and the sandstorm banner's
// start (the light transition): small shared state that the storm-front
// notification, the map enter, the minimap and the world drawing read.
#pragma once

#include <cstdint>

struct LightFocus {
  bool active = false;
  // Tiles.
  float current_x = 0.0f;
  float current_y = 0.0f;
  float target_x = 0.0f;
  float target_y = 0.0f;
  float radius = 18.0f;
  float fall_width = 12.0f;
  // Of the last set that switched it on or moved it; never 0 once set.
  std::uint32_t start = 0;
  // 0..1, how far inside the front the view lies; stepped by the overlay.
  float view_factor = 0.0f;
};

struct LightTransition {
  bool approaching = true;
  // 0: never started.
  std::uint32_t start = 0;
};

// The sandstorm banner is drawn this long after its start.
inline constexpr std::uint32_t kLightTransitionMs = 8000;
// A front that the server stops refreshing ends by itself after this long.
inline constexpr std::uint32_t kLightFocusTimeoutMs = 9000;

LightFocus& light_focus();

// Mode 0 off (starting the calming-down banner when it was on), 2 on with
// the approaching banner, any other value on. Centre in tiles; a centre that
// is not finite, or a radius or fall width of 0 or less, is refused.
void set_light_focus(int mode, float centre_x, float centre_y, int radius, int fall_width,
                     std::uint32_t now);
void clear_light_focus();
bool is_in_light_focus();
// False when inactive.
bool get_light_focus(float& centre_x, float& centre_y, float& radius, float& fall_width);

void set_light_transition(bool approaching, std::uint32_t start);
// True within 8000 ms of a start not later than now; the outs are left alone otherwise.
bool get_light_transition(std::uint32_t now, std::uint32_t& elapsed, bool& approaching);

// Both records back to their start-up values.
void reset_light_focus_state();
