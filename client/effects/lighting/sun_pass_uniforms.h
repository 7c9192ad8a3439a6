// The sun pass's colour constants that are derived rather than written out:
// a tint normalised to brightness 1 by its luma.
#pragma once

#include <array>

// (r, g, b) / 255 divided by its luma (at least 0.001), times scale.
std::array<float, 3> luma_normalised(float r, float g, float b, float scale = 1.0f);
