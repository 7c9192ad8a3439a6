#include "tools/dev_world/art_living_ground.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "client/core/loading/stages_tiles.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_sheet_parts.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

using qm::test::TestSprite;

Rgb8 rgb(LivingGroundColours c) { return Rgb8{c.r, c.g, c.b}; }

// A little seeded shading per frame and pixel, so a frame is not flat but
// every pixel stays near its colour and inside the mask's rule.
float ripple(int frame, int x, int y) {
  const float a = std::sin(0.45f * static_cast<float>(x) + 0.8f * static_cast<float>(frame));
  const float b = std::cos(0.37f * static_cast<float>(y) - 0.5f * static_cast<float>(frame) + 0.2f * x);
  return 0.5f * (a + b);
}

void water_frame(Canvas& c, int ox, int frame) {
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = 0; x < kTilePixels; ++x) c.set(ox + x, y, scaled(rgb(kWaterColour), 1.0f + 0.12f * ripple(frame, x, y)));
  }
}

// Molten rock with dark crust running through it in crooked seams.
void lava_frame(Canvas& c, int ox, int frame) {
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = 0; x < kTilePixels; ++x) {
      const float seam = std::fabs(std::sin(0.3f * x + 0.55f * y + 1.3f * frame) + 0.6f * std::sin(0.21f * y - 0.4f * x));
      const Rgb8 hot = scaled(rgb(kLavaColour), 1.0f + 0.08f * ripple(frame, x, y));
      c.set(ox + x, y, seam < 0.18f ? rgb(kLavaCrevice) : hot);
    }
  }
}

// Water in the middle of a channel between grey stone banks on the left and
// right.
void canal_frame(Canvas& c, int ox, int frame) {
  constexpr int kBank = 6;
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = 0; x < kTilePixels; ++x) {
      const bool bank = x < kBank || x >= kTilePixels - kBank;
      const float shade = 1.0f + 0.08f * ripple(frame, x, y);
      c.set(ox + x, y, bank ? scaled(rgb(kCanalStone), shade) : scaled(rgb(kCanalWater), shade));
    }
  }
}

// Deep blue ice with a few long cracks a shade lighter: the ground's ice
// shader brightens it by half again, and mist must still show over it.
void ice_frame(Canvas& c, int ox, int frame) {
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = 0; x < kTilePixels; ++x) c.set(ox + x, y, scaled(rgb(kIceColour), 1.0f + 0.05f * ripple(frame, x, y)));
  }
  const Rgb8 crack{95, 145, 195};
  c.line(ox + 3 + 5 * frame % 20, 2, ox + 22 - 3 * frame % 12, 29, crack);
  c.line(ox + 28, 6 + 4 * frame % 16, ox + 9, 18, crack);
}

void snow_frame(Canvas& c, int ox, int frame) {
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = 0; x < kTilePixels; ++x) {
      c.set(ox + x, y, scaled(rgb(kSnowColour), 1.0f + 0.02f * ripple(frame, x, y)));
    }
  }
}

void frozen_earth_frame(Canvas& c, int ox, int frame) {
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = 0; x < kTilePixels; ++x) {
      c.set(ox + x, y, scaled(rgb(kFrozenEarth), 1.0f + 0.1f * ripple(frame, x, y)));
    }
  }
}

using FramePainter = void (*)(Canvas&, int, int);

// One row of kGroundShades frames, as every ground sheet has.
TestSprite living_sheet(FramePainter paint) {
  Canvas sheet(kTilePixels * kGroundShades, kTilePixels);
  TestSprite sprite;
  for (int frame = 0; frame < kGroundShades; ++frame) {
    paint(sheet, frame * kTilePixels, frame);
    sprite.rects.push_back(sheets::rect(frame * kTilePixels, 0, kTilePixels, kTilePixels, 0, 0));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

// The archive and entry the client reads tile key `key` from; false when
// none of its ground stages names it.
bool tile_entry(std::int32_t key, std::string_view& archive, std::uint32_t& entry) {
  const auto in = [&](const qm::loading::StageSet& set) {
    if (key < set.first || key >= set.first + set.count) return false;
    archive = set.archive;
    entry = static_cast<std::uint32_t>(key - set.first);
    return true;
  };
  if (in(qm::loading::kMapTiles1)) return true;
  for (std::span<const qm::loading::StageSet> sets :
       {qm::loading::kTileSetsA, qm::loading::kTileSetsB, qm::loading::kTileSetsC}) {
    for (const qm::loading::StageSet& set : sets) {
      if (in(set)) return true;
    }
  }
  return false;
}

using FrameSheet = std::pair<std::int32_t, FramePainter>;
constexpr FrameSheet kSheets[] = {{kWaterSheet, water_frame},
                                  {kLavaSheet, lava_frame},
                                  {kCanalSheet, canal_frame},
                                  {kIceSheet, ice_frame},
                                  {kSnowSheet, snow_frame},
                                  {kFrozenEarthSheet, frozen_earth_frame}};

// The painter of entry `entry` of `archive`; null for any other.
FramePainter painter_of(std::string_view archive, std::uint32_t entry) {
  for (const auto& [key, paint] : kSheets) {
    std::string_view name;
    std::uint32_t at = 0;
    if (tile_entry(key, name, at) && name == archive && at == entry) return paint;
  }
  return nullptr;
}

}  // namespace

bool is_living_ground_entry(std::string_view archive, std::uint32_t entry) {
  return painter_of(archive, entry) != nullptr;
}

void paint_living_ground(const PlaceholderArchive& archive, std::vector<TestSprite>& sprites) {
  for (std::uint32_t entry = 0; entry < sprites.size(); ++entry) {
    if (const FramePainter paint = painter_of(archive.name, entry)) sprites[entry] = living_sheet(paint);
  }
}

void write_smoke_puff(const std::filesystem::path& folder) {
  Canvas strip(kSmokePuffSize * kSmokePuffFrames, kSmokePuffSize);
  const float centre = kSmokePuffSize / 2.0f;
  for (int f = 0; f < kSmokePuffFrames; ++f) {
    const float t = static_cast<float>(f) / (kSmokePuffFrames - 1);
    // From a dense puff to a wider, thinner one; the particles fade it out
    // themselves, so the last frame is still well visible.
    const float radius = centre * (0.8f + 0.2f * t);
    const float peak = 1.0f - 0.35f * t;
    for (int y = 0; y < kSmokePuffSize; ++y) {
      for (int x = 0; x < kSmokePuffSize; ++x) {
        const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre) / radius;
        const float fall = std::clamp(1.0f - d, 0.0f, 1.0f);
        const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * peak * fall));
        strip.set(f * kSmokePuffSize + x, y, Rgb8{kArtMaxLevel, kArtMaxLevel, kArtMaxLevel}, alpha);
      }
    }
  }
  write_png(strip, folder / kSmokePuffFile);
}

}  // namespace qm::dev_world
