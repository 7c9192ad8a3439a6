/*
 * Draws two looping tutorial animations: a key being pressed, and a camera drag with Ctrl and the
 * mouse wheel. No animation state is kept here; each frame takes the time since the step began,
 * turns it into a loop phase from 0 to 1 and derives every position and alpha from that. A
 * separate fade-in runs once per step and scales all the alphas. Pictures go through one sprite
 * table and one draw function, which handle anchors, mirroring and strip frames, while texts go
 * through a helper that translates them and picks a font.
 */
#include "client/windows/tutorial/demos.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

// The order must follow the DemoRow values, which demo_sprite uses as indexes. Offsets run from
// the anchor to the picture's corner: -16 with a width of 32 centres the plus, while -12 lets the
// key's picture reach 12 pixels beyond its anchor.
constexpr std::array<DemoSprite, kDemoRowCount> kDemoSprites{{
    {"sprites/effects/navi_demo_key_base.png", -12.0f, -12.0f, 154.0f, 120.0f, 1},
    {"sprites/effects/navi_demo_key_top.png", -12.0f, -12.0f, 154.0f, 120.0f, 1},
    {"sprites/effects/navi_demo_key_glow.png", -12.0f, -12.0f, 154.0f, 120.0f, 1},
    {"sprites/effects/navi_demo_plus.png", -16.0f, -16.0f, 32.0f, 32.0f, 1},
    {"sprites/effects/navi_demo_mouse.png", -12.0f, -12.0f, 124.0f, 174.0f, 1},
    {"sprites/effects/navi_demo_wheel_on.png", -12.0f, -12.0f, 124.0f, 174.0f, 1},
    {"sprites/effects/navi_demo_wheel_glow.png", -12.0f, -12.0f, 124.0f, 174.0f, 1},
    {"sprites/effects/navi_demo_ripple.png", -40.0f, -40.0f, 80.0f, 80.0f, 1},
    {"sprites/effects/navi_demo_arrow.png", -36.0f, -14.0f, 38.0f, 28.0f, 1},
    {"sprites/effects/navi_demo_arc.png", -55.0f, -35.0f, 110.0f, 70.0f, 9},
}};

// The strips are painted at four times the size they are shown at.
constexpr int kSourceScale = 4;
// Just above 1/255, so a sprite whose alpha would be cut to zero is not drawn at all.
constexpr float kMinAlpha = 0.004f;

constexpr RgbaColor kWarmWhite{236, 214, 168, 255};
constexpr RgbaColor kInk{232, 230, 221, 255};
constexpr RgbaColor kTrack{212, 166, 74, 255};

// Demo texts use the title face; a text with CJK characters falls back to
// the default font, which has them.
constexpr int kDemoFont = -3;
constexpr int kDefaultFont = 0;
constexpr unsigned char kWideByte = 226;
constexpr std::uint8_t kAlignCentre = 1;
constexpr std::uint8_t kAlignCentreMiddle = 5;
constexpr int kEffectNone = 0;
constexpr int kEffectShadow = 5;

// Key demo geometry.
constexpr float kKeyScale = 0.6875f;
constexpr float kKeyDepth = 8.0f;
// Half of 130 * kKeyScale, where 130 is the 154 pixel key picture without its 12 pixel margin on
// either side. It does not follow kKeyScale by itself.
constexpr float kKeyHalfWidth = 44.6875f;
constexpr float kKeyHalfHeight = 26.8125f;
constexpr float kBurstGrowth = 0.35f;

// Camera demo geometry.
constexpr float kCtrlScale = 0.96875f;
constexpr float kSwingPixels = 46.0f;
// Measured from the demo's left edge like kTrackStart, so the dashes cover 156 - 36 = 120 pixels:
// ten dashes of 6 with gaps of 6.
constexpr float kTrackLength = 156.0f;
constexpr float kTrackStart = 36.0f;
constexpr float kDashPitch = 12.0f;
constexpr float kDashLength = 6.0f;

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

std::uint8_t alpha_byte(float scaled) {
  // Takes alpha on the 0 to 255 scale, not 0 to 1. The clamp is needed because converting an
  // out-of-range float to a byte is undefined.
  return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

RgbaColor with_alpha(RgbaColor colour, float scaled) {
  colour.a = alpha_byte(scaled);
  return colour;
}

// Smoothstep: the swing eases in at the start of the drag and out at its end.
float ease(float x) { return x * x * (3.0f - 2.0f * x); }

std::uint32_t step_elapsed_ms() {
  return static_cast<std::uint32_t>(qm::shared::get_time_ms()) - state().step_start_ms;
}

float loop_phase(std::uint32_t elapsed_ms, std::uint32_t loop_ms) {
  // The modulo is done on integers, so the phase stays precise however long the step has been
  // open, and it never reaches 1. loop_ms must not be 0.
  return static_cast<float>(elapsed_ms % loop_ms) / static_cast<float>(loop_ms);
}

bool has_wide_byte(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    // Without the cast, a signed char would make these bytes negative and the test would never
    // succeed. In UTF-8, 226 leads common punctuation such as curly quotes, which therefore does
    // not cause the switch of font.
    if (static_cast<unsigned char>(*p) > kWideByte) return true;
  }
  return false;
}

void draw_demo_text(const char* text, int font, int x, int y, int w, int h, RgbaColor colour,
                    int size, int effect, std::uint8_t align) {
  if (colour.a == 0) return;
  const char* shown = qm::shared::text::translate_text(text);
  if (shown == nullptr) shown = text;
  // Tested on the translated text, since a plain English source may turn into one the title face
  // cannot show.
  if (font == kDemoFont && has_wide_byte(shown)) font = kDefaultFont;
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = effect;
  style.size = size;
  qm::shared::text::draw_text_in_rect(font, x, y, w, h, shown, &style, align);
}

void draw_backdrop(IRenderer* renderer, float x, float y, float w, float h, float scaled_alpha) {
  const RgbaColor colour = with_alpha({255, 255, 255, 255}, scaled_alpha);
  if (colour.a == 0) return;
  renderer->draw_image(kDemoBackdropPath, x, y, w, h, 0, 0, kDemoBackdropSource,
                       kDemoBackdropSource, &colour, false, false, nullptr, 0.0f, 0.0f);
}

std::string upper_bytes(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // Only a to z are changed, so the bytes of multi-byte characters pass through intact.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

const DemoSprite& demo_sprite(DemoRow row) {
  // An unknown row falls back to the first or last entry, so the returned reference is valid for
  // any value.
  const int i = std::clamp(static_cast<int>(row), 0, kDemoRowCount - 1);
  return kDemoSprites[static_cast<std::size_t>(i)];
}

void draw_demo_sprite(IRenderer* renderer, DemoRow row, float anchor_x, float anchor_y,
                      float scale, float alpha, bool mirrored, int frame) {
  if (renderer == nullptr || alpha <= kMinAlpha) return;
  const DemoSprite& sprite = demo_sprite(row);
  frame = std::clamp(frame, 0, sprite.frames - 1);
  // Frames lie side by side in the strip. An arc frame is 110 * 4 = 440 pixels wide in the source,
  // so frame 3 starts at 1320. The clamp above keeps the cut inside the picture.
  const int source_w = static_cast<int>(sprite.width) * kSourceScale;
  const int source_h = static_cast<int>(sprite.height) * kSourceScale;
  // Mirroring reflects the whole placement about the anchor, not just the image. The arrow
  // normally covers -36 to +2 around it, and mirrored -2 to +36.
  const float x = mirrored ? anchor_x - (sprite.offset_x + sprite.width) * scale
                           : anchor_x + sprite.offset_x * scale;
  const float y = anchor_y + sprite.offset_y * scale;
  const RgbaColor colour = with_alpha({255, 255, 255, 255}, clamp01(alpha) * 255.0f);
  renderer->draw_image(sprite.path, x, y, sprite.width * scale, sprite.height * scale,
                       frame * source_w, 0, source_w, source_h, &colour, mirrored, false, nullptr,
                       0.0f, 0.0f);
}

float demo_fade_in(std::uint32_t elapsed_ms) {
  const float x = clamp01(static_cast<float>(elapsed_ms) / static_cast<float>(kDemoFadeInMs));
  const float rest = 1.0f - x;
  return 1.0f - rest * rest * rest;
}

float key_demo_press(float q) {
  // A difference of two ramps: down from 0.25 to 0.32, held, and up again from 0.48 to 0.55. It is
  // 0 at both ends of the loop, so the restart shows no jump.
  return clamp01((q - 0.25f) / 0.07f) - clamp01((q - 0.48f) / 0.07f);
}

float camera_demo_swing(float q) {
  // The drag takes the phase from 0.3 to 0.8 and makes one full sine: right at 0.425, back in the
  // middle at 0.55, left at 0.675. The two eased factors soften its first and last sixth.
  const float o = clamp01((q - 0.3f) * 2.0f);
  return std::sin(2.0f * std::numbers::pi_v<float> * o) * ease(std::min(6.0f * o, 1.0f)) *
         ease(std::min(6.0f * (1.0f - o), 1.0f));
}

void draw_key_demo(CGame& /*game*/, const NaviStep& step) {
  IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const ::RecolorScope plain(false);
  const std::uint32_t e = step_elapsed_ms();
  const float a = demo_fade_in(e);
  const float q = loop_phase(e, kKeyDemoLoopMs);
  const float press = key_demo_press(q);
  // The burst runs from 0.28 to 0.48, so it starts while the key is still going down and is over
  // when the key begins to rise.
  const float burst = clamp01((q - 0.28f) / 0.2f);

  const auto& layout = qm::shared::render::get_screen_layout();
  const float cx = static_cast<float>(layout.logical_width) * 0.5f;
  const float cy = static_cast<float>(layout.logical_height) * 0.5f;
  const float mx = cx + 160.0f;
  const float ty = cy - 40.0f;
  const float uy = ty - 33.0f;
  const float kx = mx - kKeyHalfWidth;

  draw_backdrop(renderer, mx - 111.71875f, ty + 12.375f - 89.1f, 223.4375f, 178.2f, a * 99.45f);

  draw_demo_sprite(renderer, DemoRow::key_base, kx, uy, kKeyScale, a, false, 0);
  // A full press is 8 * 0.6875 = 5.5 pixels. Glow, cap and label all use py while the base stays
  // put, which makes the cap appear to sink.
  const float py = uy + press * kKeyDepth * kKeyScale;
  draw_demo_sprite(renderer, DemoRow::key_glow, kx, py, kKeyScale, press * a * 0.9f, false, 0);
  draw_demo_sprite(renderer, DemoRow::key_top, kx, py, kKeyScale, a, false, 0);

  const RgbaColor warm = with_alpha(kWarmWhite, a * 255.0f);
  // size() counts bytes. Names of one or two bytes get 25 after rounding, longer ones 22, to fit
  // the same cap.
  const int label_size = static_cast<int>(
      std::lround((step.demo_key.size() < 3 ? 36.0f : 32.0f) * kKeyScale));
  draw_demo_text(step.demo_key.c_str(), kDemoFont, static_cast<int>(kx + 3.4375f),
                 static_cast<int>(py + 1.375f), 82, 50, warm, label_size, kEffectNone,
                 kAlignCentreMiddle);

  if (burst > 0.0f && burst < 1.0f) {
    // Grows to 1.35 times the size. The position is moved back by the same growth, so the glow
    // spreads from the key's centre and not from its corner.
    const float s = burst * kBurstGrowth + 1.0f;
    draw_demo_sprite(renderer, DemoRow::key_glow, kx + kKeyHalfWidth - s * kKeyHalfWidth,
                     uy + kKeyHalfHeight - s * kKeyHalfHeight, s * kKeyScale,
                     (1.0f - burst) * 0.8f * a, false, 0);
  }

  const std::string caption = upper_bytes(kKeyCaptionPrefix + step.demo_key);
  const int caption_size = static_cast<int>(std::lround(17.0f * kKeyScale));
  draw_demo_text(caption.c_str(), kDemoFont, static_cast<int>(mx) - 200,
                 static_cast<int>(uy + 66.0f + 17.875f - 12.0f * 0.8f), 400, 16, warm,
                 caption_size, kEffectShadow, kAlignCentre);

  if (!step.demo_label.empty()) {
    const int size = static_cast<int>(std::lround(12.0f * kKeyScale));
    draw_demo_text(step.demo_label.c_str(), kDefaultFont, static_cast<int>(mx) - 200,
                   static_cast<int>(uy + 66.0f + 30.25f - 8.0f * 0.8f), 400, 12,
                   with_alpha(kInk, a * 255.0f), size, kEffectShadow, kAlignCentre);
  }
}

void draw_camera_demo(CGame& /*game*/) {
  IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const ::RecolorScope plain(false);
  const std::uint32_t e = step_elapsed_ms();
  const float a = demo_fade_in(e);
  const float q = loop_phase(e, kCameraDemoLoopMs);
  // The spans are nested: Ctrl is down from 0.1 to 0.91, the wheel from 0.2 to 0.87, and the drag
  // runs inside both from 0.3 to 0.8. This teaches the order of the presses, so a change to one
  // span must keep it within the next.
  const float ctrl = clamp01((q - 0.1f) / 0.05f) - clamp01((q - 0.86f) / 0.05f);
  const float wheel = clamp01((q - 0.2f) / 0.05f) - clamp01((q - 0.82f) / 0.05f);
  const float o = clamp01((q - 0.3f) * 2.0f);
  const float v = camera_demo_swing(q);
  // The cosine is the slope of the swing's sine, so its sign tells the direction of movement:
  // positive to the right. Outside the drag it is 0 and neither arrow lights up.
  const float w = (o > 0.0f && o < 1.0f) ? std::cos(2.0f * std::numbers::pi_v<float> * o) : 0.0f;
  const float r = clamp01((q - 0.2f) / 0.12f);

  const auto& layout = qm::shared::render::get_screen_layout();
  const float cx = static_cast<float>(layout.logical_width) * 0.5f;
  const float cy = static_cast<float>(layout.logical_height) * 0.5f;

  draw_backdrop(renderer, cx - 308.75f, cy + 26.0f - 180.0f, 617.5f, 360.0f, a * 140.25f);

  const float kx = cx - 192.96875f;
  const float ky = cy - 46.5f + 8.0f;
  draw_demo_sprite(renderer, DemoRow::key_base, kx, ky, kCtrlScale, a, false, 0);
  const float py = ctrl * kKeyDepth * kCtrlScale + ky;
  draw_demo_sprite(renderer, DemoRow::key_glow, kx, py, kCtrlScale, a * ctrl * 0.9f, false, 0);
  draw_demo_sprite(renderer, DemoRow::key_top, kx, py, kCtrlScale, a, false, 0);
  const RgbaColor warm = with_alpha(kWarmWhite, a * 255.0f);
  draw_demo_text(kCtrlLabel, kDemoFont, static_cast<int>(kx + 4.84375f),
                 static_cast<int>(py + 1.9375f), 116, 71, warm, 31, kEffectNone,
                 kAlignCentreMiddle);

  // 125.9375 is the key's width, 130 * kCtrlScale. The plus takes 24 pixels with a gap of 22 on
  // either side, and gx is where the mouse area begins.
  const float jx = kx + 125.9375f + 22.0f;
  draw_demo_sprite(renderer, DemoRow::plus, jx + 12.0f, cy, 1.0f, a, false, 0);

  const float gx = jx + 24.0f + 22.0f;
  // The mouse moves between gx and gx + 92 and rests in the middle, at gx + 46, when v is 0.
  const float mx = gx + kSwingPixels + v * kSwingPixels;
  const float my = cy - 75.0f;
  draw_demo_sprite(renderer, DemoRow::mouse, mx, my, 1.0f, a, false, 0);
  if (r > 0.0f && r < 1.0f) {
    draw_demo_sprite(renderer, DemoRow::ripple, mx + 50.0f, my + 34.0f, (r * 26.0f + 10.0f) / 36.0f,
                     (1.0f - r) * a * 0.9f, false, 0);
  }
  draw_demo_sprite(renderer, DemoRow::wheel_glow, mx, my, 1.0f, wheel * a * 0.95f, false, 0);
  if (wheel > 0.5f) draw_demo_sprite(renderer, DemoRow::wheel_on, mx, my, 1.0f, a, false, 0);

  const float track_y = my + 150.0f + 16.0f;
  const RgbaColor dash = with_alpha(kTrack, a * 0.45f * 255.0f);
  if (dash.a != 0) {
    // The dashes fill the space between the arrows: the left one ends at gx + 36 and the right one
    // begins at gx + 156. The min shortens a dash that would run past that end.
    for (float x = gx + kTrackStart; x < gx + kTrackLength; x += kDashPitch) {
      renderer->fill_rect(static_cast<int>(x), static_cast<int>(track_y - 1.5f),
                          static_cast<int>(std::min(kDashLength, gx + kTrackLength - x)), 3, &dash);
    }
  }

  const float held = wheel > 0.5f ? 1.0f : 0.0f;
  // Both arrows stay visible at 0.35 and rise up to 1 in turn, the left while w is negative and
  // the right while it is positive, and only while the wheel is shown as held.
  draw_demo_sprite(renderer, DemoRow::arrow, gx, track_y, 1.0f,
                   (clamp01(-w) * 0.65f * held + 0.35f) * a, true, 0);
  draw_demo_sprite(renderer, DemoRow::arrow, gx + 192.0f, track_y, 1.0f,
                   (clamp01(w) * 0.65f * held + 0.35f) * a, false, 0);

  // The arc stays at the middle of the swing and shows the turn by its frame: v = -1 picks frame
  // 0, 0 picks 4 and 1 picks 8, the last of the nine.
  draw_demo_sprite(renderer, DemoRow::arc, gx + kSwingPixels + 50.0f, my - 18.0f, 1.0f,
                   (std::fabs(v) * 0.55f + 0.45f) * a, false,
                   static_cast<int>(std::lround((v * 18.0f + 18.0f) / 36.0f * 8.0f)));

  draw_demo_text(kCameraCaption, kDemoFont, static_cast<int>(cx) - 300,
                 static_cast<int>(cy + 75.0f + 58.0f - 20.0f * 0.8f), 600, 24, warm, 20,
                 kEffectShadow, kAlignCentre);
  draw_demo_text(kCameraHint, kDefaultFont, static_cast<int>(cx) - 300,
                 static_cast<int>(cy + 75.0f + 58.0f + 20.0f - 13.0f * 0.8f), 600, 17,
                 with_alpha(kInk, a * 255.0f), 13, kEffectShadow, kAlignCentre);
}

}  // namespace qm::client::navi
