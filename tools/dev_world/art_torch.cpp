#include "tools/dev_world/art_torch.h"

#include <algorithm>
#include <cmath>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr float kPi = 3.14159265f;

const Rgb8 kIron{58, 54, 56};
const Rgb8 kIronLit{104, 98, 96};
const Rgb8 kIronEdge{26, 24, 26};
const Rgb8 kFlameCore{240, 232, 190};
const Rgb8 kFlameYellow{240, 196, 80};
const Rgb8 kFlameOrange{232, 118, 32};

// One frame: a teardrop whose tip sways and whose height breathes through
// the 16 frames, so the looped strip flickers without a jump.
void draw_flame_frame(Canvas& canvas, int k) {
  const float phase = 2.0f * kPi * static_cast<float>(k) / kTorchFlameFrames;
  const float height = std::min(25.0f + 3.0f * std::sin(phase) + 1.5f * std::sin(3.0f * phase + 0.7f), 29.5f);
  const float sway = 2.2f * std::sin(phase + 0.4f) + 0.8f * std::sin(2.0f * phase + 1.9f);
  const float base_half = 6.1f + 0.5f * std::sin(2.0f * phase + 0.3f);
  const int left = kTorchFlamePitch * k + 1;
  for (int ly = 0; ly < kTorchFlameFrameHeight; ++ly) {
    const float t = (static_cast<float>(kTorchFlameFrameHeight) - (ly + 0.5f)) / height;
    if (t >= 1.0f) continue;
    // A ripple runs up the flame from frame to frame.
    const float centre = 0.5f * kTorchFlameFrameWidth + sway * t * t + 0.9f * t * std::sin(9.0f * t - 3.0f * phase);
    // Rounded at the foot, drawn out to a point at the tip.
    const float half = base_half * std::min(1.0f, std::sqrt(t / 0.06f)) * std::pow(1.0f - t, 0.85f);
    if (half <= 0.05f) continue;
    for (int lx = 0; lx < kTorchFlameFrameWidth; ++lx) {
      const float q = std::fabs(lx + 0.5f - centre) / half;
      if (q >= 1.0f) continue;
      const float heat = (1.0f - q) * (1.0f - 0.55f * t);
      const float alpha = std::clamp((1.0f - q) * 2.5f, 0.0f, 1.0f) * std::clamp((1.0f - t) * 4.0f, 0.0f, 1.0f);
      canvas.set(left + lx, 1 + ly, torch_flame_colour(heat), static_cast<std::uint8_t>(std::lround(alpha * 240.0f)));
    }
  }
}

}  // namespace

Rgb8 torch_flame_colour(float heat) {
  if (heat > 0.6f) return blended(kFlameYellow, kFlameCore, std::min((heat - 0.6f) / 0.3f, 1.0f));
  return blended(kFlameOrange, kFlameYellow, heat / 0.6f);
}

Canvas torch_sconce_canvas() {
  Canvas c(kTorchSconceWidth, kTorchSconceHeight);
  // The wall plate the arm is riveted to, behind everything.
  c.fill_rect(7, 15, 8, 16, kIron);
  c.fill_ellipse(11.0f, 15.5f, 4.0f, 2.0f, kIron);
  c.fill_ellipse(11.0f, 30.5f, 4.0f, 1.5f, kIron);
  c.fill_rect(8, 16, 1, 14, kIronLit);
  for (const int y : {19, 27}) c.fill_rect(10, y, 2, 2, kIronLit);
  // The arm and the knob under the cup.
  c.fill_rect(10, 8, 2, 9, kIron);
  c.fill_rect(10, 8, 1, 9, kIronLit);
  c.fill_ellipse(11.0f, 10.5f, 2.5f, 1.5f, kIron);
  // The cup, wide at its rim, where the flame stands.
  c.fill_polygon({{2.0f, 2.0f}, {20.0f, 2.0f}, {15.0f, 9.0f}, {7.0f, 9.0f}}, kIron);
  c.fill_polygon({{3.0f, 3.0f}, {6.0f, 3.0f}, {8.5f, 8.0f}, {7.5f, 8.0f}}, kIronLit);
  c.fill_rect(2, 1, 18, 2, kIronLit);
  c.outline(kIronEdge);
  return c;
}

Canvas torch_flame_canvas() {
  Canvas c(kTorchFlameStripWidth, kTorchFlameStripHeight);
  for (int k = 0; k < kTorchFlameFrames; ++k) draw_flame_frame(c, k);
  return c;
}

void write_torch_art(const std::filesystem::path& folder) {
  write_png(torch_sconce_canvas(), folder / kTorchSconceFile);
  write_png(torch_flame_canvas(), folder / kTorchFlameFile);
}

}  // namespace qm::dev_world
