// The five colour-grading presets of the graphics-style list and the arithmetic
// the grading program applies, so its output can be predicted on the CPU.
#pragma once

#include <array>
#include <cstdint>

namespace qm::shared::render {

struct GradingPreset {
  const char* name;
  float saturation;
  float contrast;
  float brightness;
  float gamma;
  float lift;
  std::array<float, 3> tint;
  std::array<float, 3> shadow_tint;

  float gamma_inv() const { return gamma <= 0.01f ? 1.0f : 1.0f / gamma; }
};

inline constexpr std::uint32_t kGradingPresetCount = 5;

// Indices of 5 or more give the first preset (Classic).
const GradingPreset& grading_preset(std::uint32_t index);

// One pixel through the grading program, channels in 0..1.
std::array<float, 3> grade_pixel(const GradingPreset& preset, std::array<float, 3> rgb);

}  // namespace qm::shared::render
