// The soft backdrop behind a banner title: a gradient band, and a glow over
// it when asked for.
#pragma once

namespace qm::shared::render {
class IRenderer;
}

inline constexpr char kBannerGlowPicture[] = "sprites/effects/hrui_banner_glow.png";
inline constexpr char kBannerGradientPicture[] = "sprites/effects/hrui_banner_grad.png";

// `alpha` (0..1) is the band's, `glow_alpha` the glow's; both go under the
// interface opacity like any drawing.
void draw_banner_backdrop(qm::shared::render::IRenderer* renderer, float x, float y, float width,
                          float height, float alpha, float glow_alpha, bool glow);
