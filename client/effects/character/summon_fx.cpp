// Row bands, soft edges and glows of the summon reveals.
#include "client/effects/character/summon_fx.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "client/base/static_reset.h"

namespace {

constexpr SummonColour kGold{255, 207, 90};
constexpr SummonColour kRed{255, 74, 58};
constexpr SummonColour kSky{120, 210, 255};
constexpr SummonColour kOrange{255, 138, 42};
constexpr SummonColour kBone{244, 241, 230};
constexpr SummonColour kViolet{176, 107, 255};
constexpr SummonColour kGreen{120, 230, 120};
constexpr SummonColour kSteel{200, 205, 215};
constexpr SummonColour kIce{160, 225, 255};
constexpr SummonColour kFrost{225, 235, 255};
constexpr SummonColour kCyan{120, 230, 255};

// Indexed by mount kind, with row 0 as the fallback that mount_kind_color picks for kinds outside
// 1 to 24.
constexpr std::array<SummonColour, 25> kKindColours = {
    kGold,   kGold, kGold,  kRed,   kSky,  kGold, kOrange, kOrange, kBone,
    kViolet, kRed,  kGold,  kGreen, kSteel, kGold, kIce,   kIce,    kViolet,
    kBone,   kFrost, kGold, kGold,  kCyan, kRed,  kViolet,
};

constexpr float kRevealPower = 0.85f;
constexpr float kRevealOvershoot = 1.05f;
// Half the soft edge: it spans 14 rows centred on the line.
constexpr float kEdgeHalf = 7.0f;
constexpr float kEdgeRows = 14.0f;
constexpr float kBandStrength = 0.14f;
constexpr float kBandFadeStart = 0.8f;
constexpr float kBandFadeSpan = 0.2f;
constexpr float kBandLead = 3.0f;
constexpr float kBandReach = 1.8f;
constexpr unsigned kGlowSize = 128;
constexpr float kGlowHalf = 64.0f;
constexpr float kGlowCore = 0.55f;

// NaN becomes 0 here because std::clamp would let it through.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

sf::Uint8 byte_of(float v) {
  return static_cast<sf::Uint8>(std::clamp(std::lround(v), 0L, 255L));
}

// view is the transform applied to the sprites drawn here; the glow texture and its failure flag
// cache the result of a single attempt to build it.
struct Statics {
  sf::Transform view;
  std::unique_ptr<sf::Texture> glow;
  bool glow_failed = false;
};

Statics& statics() {
  static Statics s;
  return s;
}

// Only the view is reset. The glow texture does not depend on any session state and stays cached.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { statics().view = {}; });

// The edge's opacity at a row: 0 above the line's soft edge, 1 below it.
float edge_at(int row, float line) {
  // Measured at the row's centre. With the line at 100, row 92 gives 0, row 99 gives 6.5 / 14 =
  // 0.46, row 100 gives 0.54 and row 107 gives 1.
  return clamp01((static_cast<float>(row) + 0.5f - (line - kEdgeHalf)) / kEdgeRows);
}

float mix(float a, float b, float u) { return a + (b - a) * u; }

}  // namespace

const sf::BlendMode summon_blend_add(sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add,
                                     sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);
const sf::BlendMode summon_blend_glow(sf::BlendMode::SrcAlpha, sf::BlendMode::One,
                                      sf::BlendMode::Add, sf::BlendMode::Zero, sf::BlendMode::One,
                                      sf::BlendMode::Add);
const sf::BlendMode summon_blend_over(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha,
                                      sf::BlendMode::Add, sf::BlendMode::One,
                                      sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);

SummonColour mount_kind_color(int kind) {
  const int row = kind >= 1 && kind <= 24 ? kind : 0;
  return kKindColours[static_cast<std::size_t>(row)];
}

void SummonFx::draw_rows(sf::RenderTarget& target, const sf::Texture& canvas, int width,
                         int first_row, int end_row, float x, float y, const sf::BlendMode& blend,
                         sf::Color colour) {
  if (first_row >= end_row || width <= 0) return;
  // Whole texture pixels per logical pixel: a 512-pixel canvas for a width of 256 gives 2. The
  // minimum of 1 prevents a division by zero when the canvas is narrower than the width.
  const int g = std::max(static_cast<int>(canvas.getSize().x) / width, 1);
  sf::Sprite rows(canvas, sf::IntRect(0, first_row * g, width * g, (end_row - first_row) * g));
  const float inverse = 1.0f / static_cast<float>(g);
  rows.setScale(inverse, inverse);
  // The offset by first_row puts a band where it belongs in the whole picture, so callers pass the
  // same x and y for every band.
  rows.setPosition(x, y + static_cast<float>(first_row));
  rows.setColor(colour);
  sf::RenderStates states(blend);
  states.transform = statics().view;
  target.draw(rows, states);
}

void SummonFx::draw_reveal(sf::RenderTarget& target, const sf::Texture& canvas, int width,
                           int height, float x, float y, float line, float progress,
                           SummonColour colour, float thickness) {
  // NaN must be stopped here, because converting it to an int row further down is undefined.
  if (std::isnan(line) || std::isnan(progress) || std::isnan(thickness)) return;
  // Bounding the line also keeps those conversions in range. One row beyond either end is enough
  // to put the line outside the picture.
  line = std::clamp(line, -1.0f, static_cast<float>(height) + 1.0f);
  // First row that is certainly below the soft edge. With the line at 100 this is 107: rows from
  // 107 down go out in one draw, and rows 93 to 106 follow singly, each with its own opacity.
  const int last = std::min(static_cast<int>(std::ceil(line)) + 7, height);
  draw_rows(target, canvas, width, last, height, x, y, summon_blend_over, sf::Color::White);
  for (int row = std::max(static_cast<int>(std::floor(line)) - 7, 0); row < last; ++row) {
    // The canvas is blended as premultiplied colour, so the same factor goes into all four
    // channels.
    const sf::Uint8 v = byte_of(255.0f * edge_at(row, line));
    draw_rows(target, canvas, width, row, row + 1, x, y, summon_blend_over, sf::Color(v, v, v, v));
  }

  // The band keeps its full strength of 0.14 up to progress 0.8, then fades evenly: 0.07 at 0.9
  // and nothing at 1.
  const float s = (1.0f - clamp01((progress - kBandFadeStart) / kBandFadeSpan)) * kBandStrength;
  if (s <= 0.004f) return;
  // With a thickness of 8 the band reaches 14.4 rows below the line; together with the 3 rows of
  // lead above it spans 17.4.
  const float reach = kBandReach * thickness;
  const int band_end = std::min(static_cast<int>(std::ceil(line + reach)), height);
  const float base[3] = {static_cast<float>(colour.r), static_cast<float>(colour.g),
                         static_cast<float>(colour.b)};
  for (int row = std::max(static_cast<int>(std::floor(line - kBandLead)), 0); row < band_end; ++row) {
    // Position within the band, 0 at its top and 1 at its bottom. The first row's centre can lie
    // just above the top and give a negative value, which clamp01 later turns into no light.
    const float q = (static_cast<float>(row) + 0.5f - (line - kBandLead)) / (reach + kBandLead);
    float intensity = 0.0f;
    float towards_white = 0.0f;
    // The band climbs from the plain colour to white at 0.12, returns to the plain colour at 0.4
    // with intensity 0.85, then dies out towards 1. The pieces meet at both limits, so no step
    // shows.
    if (q < 0.12f) {
      const float u = q / 0.12f;
      intensity = u;
      towards_white = u;
    } else if (q < 0.4f) {
      const float u = (q - 0.12f) / 0.28f;
      intensity = 1.0f - 0.15f * u;
      towards_white = 1.0f - u;
    } else {
      intensity = (1.0f - (q - 0.4f) / 0.6f) * 0.85f;
    }
    const float i = clamp01(intensity * s);
    sf::Uint8 c[3];
    // The additive blend ignores source alpha, so the strength has to be multiplied into the
    // colour itself. The colour also modulates the canvas pixels, so black or empty ones add no
    // light.
    for (int k = 0; k < 3; ++k) c[k] = byte_of(i * mix(base[k], 255.0f, towards_white));
    draw_rows(target, canvas, width, row, row + 1, x, y, summon_blend_add,
              sf::Color(c[0], c[1], c[2], 255));
  }
}

void SummonFx::draw_fade_above(sf::RenderTarget& target, const sf::Texture& canvas, int width,
                               int height, float x, float y, float line, float opacity) {
  // Written as a negated comparison so that a NaN opacity is rejected too.
  if (!(opacity > 0.01f) || std::isnan(line)) return;
  line = std::clamp(line, -1.0f, static_cast<float>(height) + 1.0f);
  const sf::Uint8 v = byte_of(255.0f * clamp01(opacity));
  const int edge_start = std::max(static_cast<int>(std::floor(line)) - 7, 0);
  // Rows wholly above the soft edge share one opacity and need a single draw.
  draw_rows(target, canvas, width, 0, edge_start, x, y, summon_blend_over, sf::Color(v, v, v, v));
  const int edge_end = std::min(static_cast<int>(std::ceil(line)) + 7, height);
  for (int row = edge_start; row < edge_end; ++row) {
    // Uses the complement of the edge in draw_reveal, so at opacity 1 the two weights for a row
    // add up to 1.
    const sf::Uint8 a = byte_of(255.0f * clamp01((1.0f - edge_at(row, line)) * opacity));
    draw_rows(target, canvas, width, row, row + 1, x, y, summon_blend_over, sf::Color(a, a, a, a));
  }
}

const sf::Texture* SummonFx::glow_texture() {
  Statics& s = statics();
  if (s.glow) return s.glow.get();
  // After a failed upload the glows are simply left out, without building the image again on each
  // call.
  if (s.glow_failed) return nullptr;
  sf::Image image;
  image.create(kGlowSize, kGlowSize, sf::Color::Transparent);
  for (unsigned py = 0; py < kGlowSize; ++py) {
    for (unsigned px = 0; px < kGlowSize; ++px) {
      const float dx = static_cast<float>(px) + 0.5f - kGlowHalf;
      const float dy = static_cast<float>(py) + 0.5f - kGlowHalf;
      const float r = std::sqrt(dx * dx + dy * dy) / kGlowHalf;
      float a = 0.0f;
      // Opacity falls from 1 at the centre to 0.5 at 0.55 of the radius, and the next branch
      // continues from 0.5 to 0 at the rim. The corners outside the disc stay transparent.
      if (r < kGlowCore) a = 1.0f - 0.5f * r / kGlowCore;
      else if (r < 1.0f) a = (1.0f - (r - kGlowCore) / (1.0f - kGlowCore)) * 0.5f;
      image.setPixel(px, py, sf::Color(255, 255, 255, byte_of(255.0f * a)));
    }
  }
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(image)) {
    s.glow_failed = true;
    return nullptr;
  }
  // The disc is stretched to many sizes, so it is filtered to avoid visible blocks.
  texture->setSmooth(true);
  s.glow = std::move(texture);
  return s.glow.get();
}

void SummonFx::draw_glow(sf::RenderTarget& target, float cx, float cy, float width, float height,
                         SummonColour colour, float opacity) {
  if (!(opacity > 0.003f) || !(width >= 0.5f) || !(height >= 0.5f)) return;
  const sf::Texture* texture = glow_texture();
  if (texture == nullptr) return;
  sf::Sprite glow(*texture);
  glow.setOrigin(kGlowHalf, kGlowHalf);
  glow.setPosition(cx, cy);
  // width and height are half extents: 64 gives a scale of 1 and a glow 128 units across.
  glow.setScale(width / kGlowHalf, height / kGlowHalf);
  glow.setColor(sf::Color(colour.r, colour.g, colour.b, byte_of(255.0f * clamp01(opacity))));
  sf::RenderStates states(summon_blend_glow);
  states.transform = statics().view;
  target.draw(glow, states);
}

void SummonFx::draw_glows(sf::RenderTarget& target, float x, float y, float progress,
                          SummonColour colour, float width, float height) {
  // Both glows fade over the last 22 percent of the reveal, so at 0.89 they are at half strength.
  const float fade = clamp01((progress - 0.78f) / 0.22f);
  const float h = reveal_height(progress, height);
  const float k = (1.0f - fade) * 0.75f;
  if (h > 2.0f) {
    // The column is centred halfway between the feet and the line and reaches 4 units past both.
    // It narrows as it rises, from about 1.0 to 0.71 of the width.
    draw_glow(target, x, y - h / 2.0f, (1.05f - 0.3f * progress) * width * 0.95f, h / 2.0f + 4.0f,
              colour, k * 0.32f);
  }
  // The ground ellipse is strongest at the start, with opacity 0.75 * 0.7 = 0.525, and weakens as
  // progress grows.
  draw_glow(target, x, y, 1.1f * width, 1.1f * width * 0.46f, colour, k * 0.7f * (1.0f - progress));
}

float SummonFx::reveal_height(float progress, float height) {
  // The power below 1 makes the line climb faster at first: progress 0.5 already gives about 0.58
  // of the height. At 1 it stands 5 percent above the top.
  return std::pow(clamp01(progress), kRevealPower) * (height * kRevealOvershoot);
}

// The caller keeps the old view, so pushes can nest as long as each is popped with its own saved
// value, in reverse order.
void SummonFx::push_view(sf::Transform& saved, const sf::Transform& next) {
  saved = statics().view;
  statics().view = next;
}

void SummonFx::pop_view(const sf::Transform& saved) { statics().view = saved; }

const sf::Transform& SummonFx::view() { return statics().view; }
