// The numbers behind the 3D minimap's drawing that need no GPU: its soft
// edge, the spotlight's noise, which weather icon shows and how it fades,
// the patch-notes badge's blink and the tutorial box's band.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::client::minimap3d {

inline constexpr int kNoiseSide = 128;
inline constexpr std::uint32_t kNoiseSeed = 31;
inline constexpr std::uint32_t kIconFadeMs = 600;
inline constexpr int kNoIcon = -1;

// Icon indices: day, dusk, night, dawn, rain by day, rain by night, storm,
// snow, dust.
inline constexpr const char* kWeatherIconWords[9] = {"dia",        "atardecer",    "noche",
                                                    "amanecer",   "lluvia_dia",   "lluvia_noche",
                                                    "tormenta",   "nieve",        "polvo"};
inline constexpr const char* kButtonWords[4] = {"plus", "minus", "info", "notes"};

// Alpha (0..255) of the edge mask of side n at row i, column j.
std::uint8_t edge_mask_alpha(int n, int i, int j);
// The whole mask, n x n alphas row after row.
std::vector<std::uint8_t> edge_mask(int n);

// The value-noise generator's first `count` cells from `seed`, each a / 2^31.
std::vector<float> noise_cells(std::uint32_t seed, int count);
// The 128 x 128 noise alphas row after row.
std::vector<std::uint8_t> noise_alphas();

struct WeatherInputs {
  int darkness_kind = 0;  // 2 dungeon, 1 day and night, 0 neither
  int weather_kind = 0;   // 0 none, 1-3 rain (3 storm), 4-6 snow, 7 dust
  bool weather_on = false;
  int day_phase = 1;       // 2 night
  bool obscured = false;   // the dense lighting overlay
  float transition = 0.0f;  // the day-night blend
};
int weather_icon(const WeatherInputs& in);

// The icon cross-fade: the first frame shows at once, a change fades over 600 ms.
struct IconFade {
  bool started = false;
  int current = kNoIcon;
  int previous = kNoIcon;
  std::uint32_t changed_ms = 0;

  // Takes this frame's icon; the fade fraction 0..1 out.
  float step(int icon, std::uint32_t now);
  // Alpha of the ring behind the icons at fraction f.
  float base_alpha(float f) const;
};

// The fourth button's badge shows two 400 ms periods out of three.
bool badge_visible(std::uint32_t now);
// The day icon turns once per 40 s; others stay upright.
float icon_angle(int icon, std::uint32_t now);

// The band of a square preview texture of height `th` that a w x h box shows:
// its top and height.
void preview_band(float th, float w, float h, float& top, float& height);

}  // namespace qm::client::minimap3d
