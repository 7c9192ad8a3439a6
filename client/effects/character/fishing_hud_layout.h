// What the fishing display shows for a phase, as plain values: the ring's
// fill and colour, the text under it, the bite marker and the result text.
// Kept apart from the drawing so every rule can be tried without a target.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"

namespace fishing {

inline constexpr float kRingRadius = 11.0f;
inline constexpr float kRingThickness = 3.0f;
inline constexpr std::uint32_t kResultMs = 1600;

qm::shared::render::RgbaColor tier_colour(int tier);
// Red through yellow to green as the chance grows.
qm::shared::render::RgbaColor chance_colour(int chance);

struct hud_view {
  bool ring = false;  // the dark full ring and the fill over it
  float fill = 0.0f;
  qm::shared::render::RgbaColor fill_colour{};
  std::string text;
  bool marker = false;  // the blinking "!" over the head
};
hud_view hud_for(int state, std::uint32_t elapsed, std::uint32_t duration_ms, int tier, std::uint32_t now,
                 bool active, int chance);

struct result_view {
  const char* text = "";
  qm::shared::render::RgbaColor colour{};
  int rise = 0;  // pixels above the resting place
};
result_view result_for(int state, std::uint32_t elapsed);

}  // namespace fishing
