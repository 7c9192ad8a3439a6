// The soft-focus drawing of background creatures: a sprite drawn into a small
// canvas, blurred across and then down by a 5-tap shader, and laid on the
// scene premultiplied. Without shader support every call answers "no" and
// the caller draws the creature sharp.
#pragma once

#include <functional>

namespace sf {
class RenderTarget;
class RenderTexture;
}  // namespace sf

inline constexpr int kBlurCanvasSide = 384;
inline constexpr int kBlurMargin = 16;

struct BlurCanvases;

// Created once per process on the first call; null for good when shaders are
// unavailable or any canvas or the shader cannot be made.
BlurCanvases* get_blur_canvases(const sf::RenderTarget& target);
// Pixels per logical pixel of the canvases (1 or more).
int blur_canvas_scale(const BlurCanvases& canvases);
// Canvas 0, 1 or 2 (the sprite, the horizontal pass, the vertical pass).
sf::RenderTexture& blur_canvas(BlurCanvases& canvases, int index);

// One shader pass over the (w, h) logical corner of `source` into `target`,
// replacing what was there; (dx, dy) is the pass direction.
void blur_pass(BlurCanvases& canvases, sf::RenderTexture& source, sf::RenderTexture& target,
               int dx, int dy, int w, int h);

struct BlurSpriteFrame {
  int width = 0;
  int height = 0;
  int pivot_x = 0;
  int pivot_y = 0;
};

// Draws the sprite (through `draw_into`, which draws it at the given point of
// the given target) blurred at (x, y) on `target` with opacity `fade`. False
// without a target or canvases; true otherwise, also for an empty frame.
using BlurDrawInto = std::function<void(sf::RenderTarget& canvas, float x, float y)>;
bool draw_blurred_sprite(sf::RenderTarget* target, const BlurSpriteFrame& frame,
                         const BlurDrawInto& draw_into, float x, float y, float fade);

// Test seams: forget the canvases (and any pretence), and pretend shaders
// are (un)available until the next reset.
void reset_blur_canvases_for_test();
void set_blur_shaders_available_for_test(bool available);
