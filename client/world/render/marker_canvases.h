// The off-screen work behind the minimap's monster markers: shrinking a large
// sprite in 2:1 bilinear steps so it stays smooth, and the pulsing red glow
// blurred from its silhouette. Canvases and programs are made on the first
// marker and kept for the process; when the graphics system cannot make them
// the markers fall back for good to a one-step shrink and no glow.
#pragma once

#include <cstdint>

namespace qm::shared::render {
class SFMLRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

inline constexpr int kReductionCanvasSide = 384;
// The glow works on a canvas of this many logical pixels a side; the sprite
// sits this far from its edges so the blur has room.
inline constexpr float kGlowCanvasUnits = 80.0f;
inline constexpr float kGlowMargin = 8.0f;

inline constexpr const char* kNoReductionCanvasesWarning =
    "[Invasion] sin lienzos de reduccion: los sprites del minimapa van achicados de una vez";
inline constexpr const char* kNoGlowShadersWarning =
    "[Invasion] sin shaders: los grupos del minimapa van sin contorno";

// Whether a sprite shown at `device_scale` device pixels per sprite pixel
// shrinks enough to need halving steps (HD sheets already hold `hd_factor`
// pixels per logical one).
bool marker_needs_reduction(float device_scale, int hd_factor);
// Whether a destination of this logical size leaves the glow its margin.
bool marker_glow_fits(float width, float height);
// The glow's opacity: 0.455 to 0.7, one cycle every 1.4 s, the same phase for
// every marker.
float marker_glow_alpha(std::uint32_t now_ms);
// Device pixels per logical pixel of the renderer's current target; 1 without
// a target or with an empty view.
float current_pixel_scale(qm::shared::render::SFMLRenderer& renderer);
// Pixels per logical pixel of a sheet: 1 but for HD sheets (2 to 8).
int sprite_hd_factor(const qm::shared::sprite::ISprite& sprite);

struct GlowCanvases;
// The glow's three canvases and two programs sized for `scale`; null when
// the glow is off for the run, or (just this time) when a canvas cannot be
// sized.
GlowCanvases* glow_canvases_for_scale(float scale);

// Draws `frame` of `sprite` at (left, top) on the renderer's current target,
// `k` logical pixels per sprite pixel, shrunk through the reduction canvases.
// False (nothing drawn) when a one-step shrink is fine or the canvases are
// not available: the caller then draws the sprite itself.
bool draw_reduced_sprite(qm::shared::render::SFMLRenderer& renderer,
                         qm::shared::sprite::ISprite& sprite, int frame, float k, float s,
                         float left, float top);
// The red glow of a marker whose sprite frame will be drawn at (left, top)
// with scale `k`, laid on the current target before the sprite. False when
// it does not fit or there are no canvases.
bool draw_marker_glow(qm::shared::render::SFMLRenderer& renderer,
                      qm::shared::sprite::ISprite& sprite, int frame, float k, float s, float left,
                      float top, std::uint32_t now_ms);

bool marker_glow_latched();
bool marker_reduction_latched();

// Test seams, cleared by qm::shared::reset_process_statics(): pretend the
// graphics system has (no) shaders, build the blur from other text (null: the
// real one), and make the reduction canvases fail to be created.
void set_marker_shaders_available_for_test(bool available);
void set_marker_blur_source_for_test(const char* source);
void set_marker_reduction_failure_for_test(bool fail);
