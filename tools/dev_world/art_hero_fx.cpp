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

// An 8 x 8 grid of flame tongues in a size x size frame; a few cells stay
// black, as a real sheet's corners do.
void flame_grid(Canvas& c, int x, int y, int size, Rgb8 colour, std::uint32_t salt) {
  const int cell = size / 8;
  for (int k = 0; k < 64; ++k) {
    if (art_noise(salt, static_cast<std::uint32_t>(k)) < 0.12f) continue;
    const float h = (0.2f + 0.2f * art_noise(salt, static_cast<std::uint32_t>(k), 1)) * cell;
    const float w = (0.12f + 0.12f * art_noise(salt, static_cast<std::uint32_t>(k), 2)) * cell;
    const float cx = static_cast<float>(x + (k % 8) * cell) + cell / 2.0f;
    const float cy = static_cast<float>(y + (k / 8) * cell) + cell * 0.5f;
    c.fill_ellipse(cx, cy, w, h, colour);
    c.fill_ellipse(cx, cy + h * 0.3f, w * 0.5f, h * 0.5f, {255, 240, 200});
  }
}

// Four burst frames of 64 x 64 side by side: a ring that grows and fades.
qm::test::TestSprite burst_sheet(Rgb8 colour) {
  constexpr int kFrame = 64;
  Canvas sheet(kFrame * 4, kFrame);
  qm::test::TestSprite sprite;
  for (int f = 0; f < 4; ++f) {
    const float r = 10.0f + 6.0f * static_cast<float>(f);
    const float fade = 1.0f - 0.2f * static_cast<float>(f);
    const Rgb8 shade{static_cast<std::uint8_t>(colour.r * fade), static_cast<std::uint8_t>(colour.g * fade),
                     static_cast<std::uint8_t>(colour.b * fade)};
    const float cx = static_cast<float>(f * kFrame + kFrame / 2);
    sheet.fill_ellipse(cx, kFrame / 2.0f, r, r, shade);
    sheet.fill_ellipse(cx, kFrame / 2.0f, r - 4.0f, r - 4.0f, {0, 0, 0}, 0);
    sprite.rects.push_back(rect(f * kFrame, 0, kFrame, kFrame));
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
  return qm::test::make_plain_archive({burst_sheet({255, 150, 40}), burst_sheet({120, 180, 255}), atlas_sheet()});
}

void write_hero_fx_art(const std::filesystem::path& folder, std::uint32_t seed) {
  // Under the key in force, as the client reads every .vrn archive.
  qm::test::write_bytes(folder / "sprites" / kHeroFxArchive,
                        qm::test::make_enciphered_archive(hero_fx_archive(), qm::shared::sprite::archive_key(),
                                                          hero_fx_nonce(seed)));
}

}  // namespace qm::dev_world
