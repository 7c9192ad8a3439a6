#include "tools/dev_world/art_hero_fx.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/assets/archive_keystream.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {
namespace {

qm::test::TestFrameRect rect(int x, int y, int w, int h) {
  return {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(w),
          static_cast<std::uint16_t>(h), static_cast<std::int16_t>(-w / 2), static_cast<std::int16_t>(-h / 2)};
}

// A soft round glow, brightest in the middle; drawn additively, so the colour
// fades to black rather than to transparency.
void glow(Canvas& c, int x, int y, int size, Rgb8 colour) {
  const float r = static_cast<float>(size) / 2.0f;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const float dx = (static_cast<float>(px) + 0.5f - r) / r;
      const float dy = (static_cast<float>(py) + 0.5f - r) / r;
      const float k = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      const float f = k * k;
      c.set(x + px, y + py,
            {static_cast<std::uint8_t>(colour.r * f), static_cast<std::uint8_t>(colour.g * f),
             static_cast<std::uint8_t>(colour.b * f)},
            static_cast<std::uint8_t>(255 * f));
    }
  }
}

// An 8 x 8 grid of flame tongues in a size x size frame, played as a loop
// over a particle's life: the tongue stretches, narrows and sways from cell to
// cell. A few cells stay black, as a real sheet's corners do.
void flame_grid(Canvas& c, int x, int y, int size, Rgb8 colour, std::uint32_t salt) {
  const int cell = size / 8;
  const float span = static_cast<float>(cell);
  for (int k = 0; k < 64; ++k) {
    if (art_noise(salt, static_cast<std::uint32_t>(k)) < 0.12f) continue;
    const float phase = 6.2831853f * static_cast<float>(k) / 64.0f;
    const float h = (0.30f + 0.10f * std::sin(3.0f * phase)) * span;
    const float w = (0.15f + 0.04f * std::cos(2.0f * phase)) * span;
    const float sway = 0.08f * span * std::sin(5.0f * phase);
    const float cx = static_cast<float>(x + (k % 8) * cell) + span / 2.0f;
    const float base = static_cast<float>(y + (k / 8) * cell) + span * 0.74f;
    c.fill_ellipse(cx, base, w, w * 0.9f, colour);
    c.fill_polygon({{cx - w, base}, {cx + w, base}, {cx + sway, base - h - w}}, colour);
    c.fill_ellipse(cx, base + w * 0.1f, w * 0.5f, w * 0.5f, {255, 240, 200});
    c.fill_polygon({{cx - w * 0.5f, base}, {cx + w * 0.5f, base}, {cx + sway * 0.6f, base - h * 0.55f}}, {255, 240, 200});
  }
}

// The burst plays rectangles 2f (behind the body) and 2f + 1 (in front) for
// frame f, 33 ms each: fifteen frames, half a second.
constexpr int kBurstFrames = 15;
constexpr int kBurstCell = 192;
constexpr int kBurstColumns = 6;

// One layer of burst frame `frame`: a flash that dies within the first
// frames and a ring of flame tongues that grows and fades; the back layer is
// dimmer and a little wider. Premultiplied, as the client blends it.
void burst_cell(Canvas& c, int left, int top, int frame, bool back, Rgb8 colour, float phase) {
  // The last frame keeps a trace: the ring is gone only after it.
  const float t = static_cast<float>(frame) / static_cast<float>(kBurstFrames);
  const float side = static_cast<float>(kBurstCell);
  const float half = side / 2.0f;
  const float ring = (0.08f + 0.20f * t) * side * (back ? 1.08f : 1.0f);
  const float width = (0.06f - 0.025f * t) * side;
  const float fade = std::pow(1.0f - t, 1.2f) * (back ? 0.5f : 1.0f);
  const float flash = std::max(0.0f, 1.0f - 3.5f * t) * (back ? 0.6f : 1.0f);
  constexpr Rgb8 kHot{240, 232, 196};
  for (int py = 0; py < kBurstCell; ++py) {
    for (int px = 0; px < kBurstCell; ++px) {
      const float dx = static_cast<float>(px) + 0.5f - half;
      const float dy = static_cast<float>(py) + 0.5f - half;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float angle = std::atan2(dy, dx);
      // Uneven tongues that lick round as the ring grows.
      const float tongue = (0.5f + 0.5f * std::cos(12.0f * angle + phase + 3.0f * t)) *
                           (0.65f + 0.35f * std::sin(5.0f * angle - phase + 7.0f * t));
      const float outer = ring + width + tongue * tongue * 0.08f * side * (1.0f - 0.5f * t);
      float band = 0.0f;
      if (d < ring) band = std::max(0.0f, 1.0f - (ring - d) / width);
      else if (d < outer) band = 1.0f - (d - ring) / (outer - ring);
      const float core = std::max(0.0f, 1.0f - d / (0.3f * side));
      const float glow = flash * core * core;
      const float edge = std::clamp((half - std::max(std::abs(dx), std::abs(dy))) / 4.0f, 0.0f, 1.0f);
      const float a = std::clamp(band * fade + glow, 0.0f, 1.0f) * edge;
      if (a <= 0.0f) continue;
      const Rgb8 shade = blended(colour, kHot, std::clamp(glow + 0.4f * band, 0.0f, 1.0f));
      c.set(left + px, top + py, scaled(shade, a), static_cast<std::uint8_t>(std::lround(a * 255.0f)));
    }
  }
}

qm::test::TestSprite burst_sheet(Rgb8 colour, float phase) {
  constexpr int kCells = 2 * kBurstFrames;
  constexpr int kRows = (kCells + kBurstColumns - 1) / kBurstColumns;
  Canvas sheet(kBurstCell * kBurstColumns, kBurstCell * kRows);
  qm::test::TestSprite sprite;
  for (int k = 0; k < kCells; ++k) {
    const int x = (k % kBurstColumns) * kBurstCell;
    const int y = (k / kBurstColumns) * kBurstCell;
    burst_cell(sheet, x, y, k / 2, k % 2 == 0, colour, phase);
    sprite.rects.push_back(rect(x, y, kBurstCell, kBurstCell));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

qm::test::TestSprite atlas_sheet() {
  Canvas atlas(256, 256);
  flame_grid(atlas, 0, 0, 128, {255, 120, 30}, 1);    // kind 1 flames
  flame_grid(atlas, 128, 0, 128, {90, 160, 255}, 2);  // kind 2 flames
  flame_grid(atlas, 0, 128, 128, {200, 60, 255}, 3);  // kind 3 flames
  // Flicker grids: 2 x 2 small glows.
  for (int k = 0; k < 4; ++k) {
    glow(atlas, 128 + (k % 2) * 16, 128 + (k / 2) * 16, 16, {255, 200, 120});
    glow(atlas, 160 + (k % 2) * 16, 128 + (k / 2) * 16, 16, {220, 160, 255});
  }
  glow(atlas, 192, 128, 16, {255, 255, 255});                          // spark
  atlas.fill_ellipse(224.0f, 132.0f, 15.0f, 3.0f, {255, 240, 220});    // streak
  glow(atlas, 128, 160, 32, {255, 255, 255});                          // soft glows
  glow(atlas, 160, 160, 32, {255, 255, 255});
  glow(atlas, 192, 160, 32, {255, 255, 255});
  glow(atlas, 224, 160, 32, {140, 140, 140});                          // smoke

  qm::test::TestSprite sprite;
  sprite.rects = {rect(0, 0, 128, 128),    rect(128, 0, 128, 128), rect(128, 128, 32, 32),
                  rect(192, 128, 16, 16),  rect(208, 128, 32, 8),  rect(128, 160, 32, 32),
                  rect(224, 160, 32, 32),  rect(160, 160, 32, 32), rect(0, 128, 128, 128),
                  rect(160, 128, 32, 32),  rect(192, 160, 32, 32)};
  sprite.image = encode_png(atlas);
  return sprite;
}

qm::test::AssetNonce hero_fx_nonce(std::uint32_t seed) {
  qm::test::AssetNonce nonce{};
  for (std::size_t i = 0; i < nonce.size(); ++i) {
    nonce[i] = static_cast<std::uint8_t>(art_noise(seed, 0x6865726Fu, static_cast<std::uint32_t>(i)) * 255.0f);
  }
  return nonce;
}

}  // namespace

qm::test::Bytes hero_fx_archive() {
  return qm::test::make_plain_archive({burst_sheet({240, 140, 40}, 0.0f), burst_sheet({120, 176, 240}, 1.3f), atlas_sheet()});
}

void write_hero_fx_art(const std::filesystem::path& folder, std::uint32_t seed) {
  // Under the key in force, as the client reads every .vrn archive.
  qm::test::write_bytes(folder / "sprites" / kHeroFxArchive,
                        qm::test::make_enciphered_archive(hero_fx_archive(), qm::shared::sprite::archive_key(),
                                                          hero_fx_nonce(seed)));
}

}  // namespace qm::dev_world
