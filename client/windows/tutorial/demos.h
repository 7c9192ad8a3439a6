// The guide's control demos: a looping key cap being pressed and the camera
// gesture (Ctrl held, middle button dragged), drawn from small sprite strips
// over a translucent backdrop, below the bubble and above the game.
#pragma once

#include <cstdint>

class CGame;

namespace qm::shared::render {
class IRenderer;
}

namespace qm::client::navi {

struct NaviStep;

// The pieces the demos are drawn from; each names one image strip.
enum class DemoRow : std::int32_t {
  key_base = 0,
  key_top,
  key_glow,
  plus,
  mouse,
  wheel_on,
  wheel_glow,
  ripple,
  arrow,
  arc,
};
inline constexpr int kDemoRowCount = 10;

// One strip: its frames stand side by side at four times the drawn size.
struct DemoSprite {
  const char* path;
  float offset_x;  // anchor to the image's top-left, at scale 1
  float offset_y;
  float width;  // drawn size at scale 1
  float height;
  std::int32_t frames;
};

inline constexpr const char* kDemoBackdropPath = "sprites/effects/navi_demo_backdrop.png";
inline constexpr int kDemoBackdropSource = 256;
inline constexpr std::uint32_t kKeyDemoLoopMs = 1900;
inline constexpr std::uint32_t kCameraDemoLoopMs = 3200;
inline constexpr std::uint32_t kDemoFadeInMs = 300;
inline constexpr const char* kKeyCaptionPrefix = "PRESS ";
inline constexpr const char* kCameraCaption = "CTRL + MIDDLE CLICK";
inline constexpr const char* kCameraHint = "Hold and drag to turn the camera";
inline constexpr const char* kCtrlLabel = "Ctrl";

const DemoSprite& demo_sprite(DemoRow row);

// Draws one strip's frame placed by its offset from the anchor, in white at
// `alpha` (0..1); nothing at alpha 0.004 or below. A missing image draws
// nothing. Mirrored flips the image about the anchor.
void draw_demo_sprite(qm::shared::render::IRenderer* renderer, DemoRow row, float anchor_x,
                      float anchor_y, float scale, float alpha, bool mirrored, int frame);

// Both do nothing without a renderer; their time runs from the step's start.
void draw_camera_demo(CGame& game);
void draw_key_demo(CGame& game, const NaviStep& step);

// The loops' timelines, q in [0, 1) of one loop.
float demo_fade_in(std::uint32_t elapsed_ms);
// How far the key cap is down, 0..1.
float key_demo_press(float q);
// The mouse's left-right swing, -1..1; 0 while it rests.
float camera_demo_swing(float q);

}  // namespace qm::client::navi
