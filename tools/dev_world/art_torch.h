// The torch pictures the light fixtures draw: a small iron wall sconce and
// the strip of flame frames that burns over it (and over the braziers).
#pragma once

#include <filesystem>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

inline constexpr const char* kTorchSconceFile = "sprites/effects/torch_sconce.png";
inline constexpr const char* kTorchFlameFile = "sprites/effects/torch_flame.png";
// The fixture drawing centres the sconce 11 texels right of its left edge and
// sets the flame's foot 2 texels below its top.
inline constexpr int kTorchSconceWidth = 22;
inline constexpr int kTorchSconceHeight = 32;
// Frame k of the flame lies at (kTorchFlamePitch k + 1, 1); a clear texel
// between frames keeps smoothing from bleeding one into the next.
inline constexpr int kTorchFlameFrames = 16;
inline constexpr int kTorchFlameFrameWidth = 14;
inline constexpr int kTorchFlameFrameHeight = 30;
inline constexpr int kTorchFlamePitch = kTorchFlameFrameWidth + 1;
inline constexpr int kTorchFlameStripWidth = kTorchFlamePitch * kTorchFlameFrames + 1;
inline constexpr int kTorchFlameStripHeight = kTorchFlameFrameHeight + 2;

// The flames' colour by heat: orange at the edge (0), yellow, white-hot in
// the core (1).
Rgb8 torch_flame_colour(float heat);

Canvas torch_sconce_canvas();
Canvas torch_flame_canvas();
void write_torch_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
