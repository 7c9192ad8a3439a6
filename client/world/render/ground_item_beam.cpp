// The beam over a freshly dropped item: one reused picture drawn through the
// renderer's pixel path, and four sparkles rising from the item.
#include "client/world/render/ground_item_beam.h"

#include <algorithm>
#include <cmath>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/renderer.h"

namespace {

// A greyscale shape is computed once and cached, and each beam tints it with its tier colour and
// scales its alpha by fade and pulse. The finished pixels go to the renderer, then the sparkles
// are drawn over them with the same strength. Nothing is stored per beam: fade, pulse and sparkle
// positions all come from the time left and the clock.
constexpr std::uint32_t kBeamLifeMs = 15000;
constexpr std::uint32_t kFadeInMs = 320;
constexpr std::uint32_t kFadeOutMs = 1100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPulseHz = 0.7;

constexpr double kConeTopHalfWidth = 2.5;
// Added to the top half-width over the cone's full height, so the cone is 16 pixels to each side
// at the base row.
constexpr double kConeWidening = 13.5;
constexpr double kGlowRadiusX = 22.0;
constexpr double kGlowRadiusY = 9.0;

constexpr int kSparkleSheet = 28;
constexpr int kSparkles = 4;
constexpr std::uint32_t kSparkleSpacingMs = 375;
constexpr std::uint32_t kSparkleLifeMs = 1500;
constexpr int kSparkleRise = 70;
constexpr std::uint32_t kBlendAdditive = 1;
constexpr std::int32_t kBlendAlpha = 0;

struct Rgb {
  std::uint8_t r, g, b;
};

Rgb tier_colour(int tier) {
  switch (tier) {
    case 1:
      return {40, 120, 150};
    case 2:
      return {95, 45, 150};
    case 3:
      return {204, 178, 74};
    default:
      return {33, 44, 129};
  }
}

// Samples each pixel at its centre and keeps the stronger of two shapes: a cone that ends at the
// base row and an ellipse centred on it.
ItemBeamMask build_mask() {
  ItemBeamMask mask{};
  for (int j = 0; j < kItemBeamHeight; ++j) {
    const double b = j + 0.5;
    const double depth = b / kItemBeamBaseRow;
    for (int k = 0; k < kItemBeamWidth; ++k) {
      // Runs from -27.5 to 27.5, so the picture is symmetric about its middle.
      const double c = k + 0.5 - kItemBeamWidth / 2;
      double d = 0.0;
      if (b <= kItemBeamBaseRow) {
        // Distance from the axis as a share of the cone's half-width at this row: halfway down
        // that is 9.25 pixels, and from 1 on the pixel is outside.
        const double e = std::fabs(c) / (depth * kConeWidening + kConeTopHalfWidth);
        if (e < 1.0) {
          const double edge = 1.0 - e * e;
          // Brightness on the axis climbs from about 0.3 at the top to nearly 1 at the base, with
          // the sides falling off smoothly to zero.
          d = (std::pow(depth, 1.2) * 0.7 + 0.3) * edge * edge;
        }
      }
      const double gx = c / kGlowRadiusX;
      const double gy = (b - kItemBeamBaseRow) / kGlowRadiusY;
      double g = 1.0 - gx * gx - gy * gy;
      // The guard also keeps negative bases out of pow, which gives NaN for them with a fractional
      // exponent.
      if (g > 0.0) {
        g = std::pow(g, 0.8) * 0.95;
        d = std::max(d, g);
      }
      mask[static_cast<std::size_t>(j * kItemBeamWidth + k)] =
          static_cast<std::uint8_t>(std::min(d * 255.0, 255.0));
    }
  }
  return mask;
}

void draw_sparkles(CGame& game, int x, int y, std::uint32_t now, float strength) {
  qm::shared::sprite::ISprite* sheet = game.effect_sprites.get(kSparkleSheet);
  if (sheet == nullptr) return;
  for (int j = 0; j < kSparkles; ++j) {
    // Four sparkles 375 ms apart fill the 1500 ms cycle evenly, so one starts at the item every
    // 375 ms.
    const std::uint32_t phase =
        (now + kSparkleSpacingMs * static_cast<std::uint32_t>(j)) % kSparkleLifeMs;
    // Comes to one frame per 17 ms, frames 0 to 10, restarting every 187 ms. A phase of 186 gives
    // 2976 / 17 = 175, then 175 / 16 = 10.
    const int frame = static_cast<int>(phase % 187 * 16 / 17 / 16);
    if (frame >= sheet->frame_count()) continue;
    const float rise = static_cast<float>(phase) / static_cast<float>(kSparkleLifeMs);
    // The sideways offset shrinks from 7 pixels to 1 as the sparkle rises, following the cone's
    // narrowing; odd sparkles go right, even ones left.
    const float spread = (1.0f - rise) * 13.5f + 2.5f;
    const int dx = static_cast<int>(0.45f * spread);
    qm::shared::sprite::SpriteDrawParams params;
    params.alpha = strength * 0.5f * (1.0f - rise);
    params.scale = 0.5f;
    params.blend_mode = kBlendAdditive;
    sheet->draw(j % 2 != 0 ? x + dx : x - dx, y - static_cast<int>(rise * kSparkleRise), frame,
                &params);
  }
}

}  // namespace

const ItemBeamMask& item_light_beam_mask() {
  static const ItemBeamMask mask = build_mask();
  return mask;
}

float item_beam_strength(std::uint32_t remaining_ms) {
  // More time left than a full life counts as just started, which gives strength 0. With 14840 ms
  // left, 160 have passed and the strength is 0.5.
  const std::uint32_t elapsed = remaining_ms < kBeamLifeMs ? kBeamLifeMs - remaining_ms : 0;
  if (elapsed < kFadeInMs) return static_cast<float>(elapsed) / static_cast<float>(kFadeInMs);
  if (remaining_ms >= kFadeOutMs) return 1.0f;
  return static_cast<float>(remaining_ms) / static_cast<float>(kFadeOutMs);
}

float item_beam_pulse(std::uint32_t now_ms) {
  const double seconds = static_cast<double>(now_ms) / 1000.0;
  // One breath takes about 1.43 s, swinging 0.18 to either side of 0.82.
  return static_cast<float>(std::sin(seconds * 2.0 * kPi * kPulseHz) * 0.18 + 0.82);
}

void CGame::draw_item_light_beam(int x, int y, std::uint32_t remaining_ms, int tier) {
  if (renderer == nullptr || remaining_ms == 0) return;
  const float strength = item_beam_strength(remaining_ms) * item_beam_pulse(now_ms);
  if (strength <= 0.0f) return;

  // One buffer serves all beams; every byte is rewritten below before it is drawn, so nothing
  // carries over from the previous beam.
  static std::array<std::uint8_t, kItemBeamWidth * kItemBeamHeight * 4> pixels{};
  const ItemBeamMask& mask = item_light_beam_mask();
  const Rgb colour = tier_colour(tier);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    std::uint8_t* p = &pixels[i * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    // Caps the beam's alpha at 200: a full mask byte at strength 0.5 gives 100.
    p[3] = static_cast<std::uint8_t>(mask[i] * strength * 200.0f / 255.0f);
  }
  // Shifted so that column 28 of the base row lands on the item's point.
  renderer->draw_pixels(x - kItemBeamWidth / 2, y - kItemBeamBaseRow, kItemBeamWidth,
                        kItemBeamHeight, pixels.data(), kItemBeamWidth, kItemBeamHeight,
                        kBlendAlpha);
  draw_sparkles(*this, x, y, now_ms, strength);
}
