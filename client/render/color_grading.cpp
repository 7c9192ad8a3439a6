/*
 * Grades one RGB colour with a preset from a constant table. The steps run in a fixed order, each
 * on the result of the last: brightness, saturation, contrast, gamma, tint with lift, shadow tint,
 * then a clamp to 0..1. Reordering them changes the picture.
 */
#include "client/render/color_grading.h"

#include <algorithm>
#include <cmath>

namespace qm::shared::render {
namespace {

constexpr GradingPreset kPresets[kGradingPresetCount] = {
    {"Classic", 1.f, 1.f, 1.f, 1.f, 0.f, {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}},
    {"Vivid", 1.45f, 1.08f, 1.05f, 1.f, 0.f, {1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}},
    {"Real", 0.92f, 1.28f, 1.f, 1.06f, 0.f, {1.02f, 1.f, 0.97f}, {1.f, 1.f, 1.f}},
    {"Soft", 0.88f, 0.85f, 1.08f, 1.f, 0.06f, {1.03f, 1.01f, 0.99f}, {1.f, 1.f, 1.f}},
    {"Movie", 0.95f, 1.22f, 1.f, 1.f, 0.f, {1.06f, 1.f, 0.92f}, {0.88f, 1.f, 1.18f}},
};

float luma709(const std::array<float, 3>& c) {
  return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
}

}  // namespace

const GradingPreset& grading_preset(std::uint32_t index) {
  // An index past the table falls back to the first preset, Classic.
  return kPresets[index < kGradingPresetCount ? index : 0];
}

std::array<float, 3> grade_pixel(const GradingPreset& p, std::array<float, 3> c) {
  for (float& v : c) v *= p.brightness;
  // Taken once before the loop, so all three channels spread from the same grey; a saturation of 0
  // would leave just that grey.
  const float l = luma709(c);
  for (float& v : c) v = l + (v - l) * p.saturation;
  // Contrast turns around 0.5: at 1.2, 0.75 becomes 0.8 and 0.5 stays.
  for (float& v : c) v = (v - 0.5f) * p.contrast + 0.5f;
  // The clamp must come before pow, which gives NaN for a negative base with a fractional
  // exponent.
  for (float& v : c) v = std::pow(std::clamp(v, 0.f, 1.f), p.gamma_inv());
  // With a lift of 0.06 and a tint of 1, black rises to 0.06 while white stays at 1.
  for (int i = 0; i < 3; ++i) c[i] = c[i] * p.tint[i] * (1.f - p.lift) + p.lift;
  // Darker colours take more of the shadow tint: black all of it, white none. At w = 0.5 a tint of
  // 1.18 multiplies by 1.09.
  const float w = 1.f - std::clamp(luma709(c), 0.f, 1.f);
  for (int i = 0; i < 3; ++i) c[i] *= 1.f + (p.shadow_tint[i] - 1.f) * w;
  for (float& v : c) v = std::clamp(v, 0.f, 1.f);
  return c;
}

}  // namespace qm::shared::render
