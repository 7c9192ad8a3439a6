#include <array>

#include "client/effects/world_fx/fire_billboards.h"

namespace qm::shared::effects {

namespace {

// A flame swells steadily and flares at the very end.
constexpr std::array<CurveKey, 3> kFlameSize{{
    {0.0f, 0.47f, 0.6f, 0.6f},
    {0.9f, 0.92f, 0.6f, 0.6f},
    {1.0f, 1.08f, 1.6f, 1.6f},
}};
// Flares up within its first quarter, then fades out.
constexpr std::array<CurveKey, 3> kFlameAlpha{{
    {0.0f, 0.01f, 4.0f, 4.0f},
    {0.25f, 1.0f, 0.0f, 0.0f},
    {1.0f, 0.0f, -1.3f, -1.3f},
}};

}  // namespace

float flame_size_at(float t) { return interpolate_curve(kFlameSize.data(), kFlameSize.size(), t); }

float flame_alpha_at(float t) { return interpolate_curve(kFlameAlpha.data(), kFlameAlpha.size(), t); }

}  // namespace qm::shared::effects
