// The colours the window skin takes from the active theme: button backgrounds,
// accents and titles.
#include <algorithm>
#include <cmath>

#include "client/ui/ui_theme.h"

namespace {

using Colour = UiTheme::Colour;

double luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

std::uint8_t to_byte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// Tints the colour with the theme's class 2 while keeping its own luma, apart from rounding and
// clamping. In Frost, (66,66,66) is about 1.987 times as bright as (28,33,48) and becomes
// (56,66,95).
Colour theme_recolour(const Colour& colour) {
  const int theme = UiTheme::current();
  if (theme == 0) return colour;
  const Colour base = UiTheme::class_colour(theme, 2);
  const double base_luma = luma(base.r, base.g, base.b);
  // Guards the division below against a black base.
  if (base_luma <= 0.0) return colour;
  const double ratio = luma(colour.r, colour.g, colour.b) / base_luma;
  return {to_byte(base.r * ratio), to_byte(base.g * ratio), to_byte(base.b * ratio), colour.a};
}

// Returns the full accent, a lighter one and a dark one, in that order; the two functions below
// pick by position.
std::array<Colour, 3> theme_accent_colours() {
  const int theme = UiTheme::current();
  if (theme == 0) {
    return {Colour{30, 194, 255, 255}, Colour{88, 194, 255, 255}, Colour{32, 71, 94, 255}};
  }
  const Colour c = UiTheme::class_colour(theme, 6);
  const int top = std::max({c.r, c.g, c.b});
  if (top == 0) return {Colour{0, 0, 0, 255}, Colour{64, 64, 64, 255}, Colour{0, 0, 0, 255}};
  // Raises the strongest channel to 255 and keeps the hue. Frost's (70,140,220) gives
  // (81,162,255), then a quarter of the way to white (125,185,255), and the dark (30,60,94).
  const double scale = 255.0 / top;
  const double bright[3] = {c.r * scale, c.g * scale, c.b * scale};
  std::array<Colour, 3> out{};
  std::uint8_t* first[3] = {&out[0].r, &out[0].g, &out[0].b};
  std::uint8_t* second[3] = {&out[1].r, &out[1].g, &out[1].b};
  std::uint8_t* third[3] = {&out[2].r, &out[2].g, &out[2].b};
  for (int i = 0; i < 3; ++i) {
    *first[i] = to_byte(bright[i]);
    *second[i] = to_byte(bright[i] + (255.0 - bright[i]) * 0.25);
    *third[i] = to_byte(bright[i] * 0.36862746);
  }
  out[0].a = out[1].a = out[2].a = 255;
  return out;
}

Colour theme_title_colour(const Colour& fallback) {
  return UiTheme::current() != 0 ? theme_accent_colours()[0] : fallback;
}

Colour theme_accent_light(const Colour& fallback) {
  return UiTheme::current() != 0 ? theme_accent_colours()[1] : fallback;
}
