/*
 * Builds the scene's JSON by joining strings, and paints the single page its slices point into.
 * Both use the same size constants, with the head at x 0 and the glow starting at x 32, so
 * resizing either part keeps them in step.
 */
#include "tools/dev_world/art_temple_scene.h"

#include <algorithm>
#include <cmath>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {
namespace {

// Clamped before the cast, because converting a float outside the byte range is undefined.
std::uint8_t scaled(std::uint8_t c, float f) { return static_cast<std::uint8_t>(std::clamp(c * f, 0.0f, 255.0f)); }

// A square `size` wide from `x` on the page, centred on its anchor.
std::string slice(int x, int size) {
  // slice(32, 96) gives "[0, 32, 0, 96, 96, -48, -48]"; the last two shift the square back by half
  // its size.
  return "[0, " + std::to_string(x) + ", 0, " + std::to_string(size) + ", " + std::to_string(size) + ", " +
         std::to_string(-size / 2) + ", " + std::to_string(-size / 2) + "]";
}

std::string pose(bool loop) {
  return std::string("{\"ms\": 120, \"loop\": ") + (loop ? "true" : "false") + ", \"frames\": [" +
         slice(0, kTempleHeadSize) + "]}";
}

std::string head(int x, int y) {
  // All four poses show the same square; only "blow" plays once.
  return "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + ", \"poses\": {\"stand\": " +
         pose(true) + ", \"glow\": " + pose(true) + ", \"throw\": " + pose(true) + ", \"blow\": " + pose(false) +
         "}}";
}

}  // namespace

std::string temple_scene_json() {
  // With a reach of 80 the heads stand 80 pixels to the side and 40 above or below the centre. The
  // glow's loop and the boss's arrival share one time, so they end and start together.
  const int r = kTempleHeadReach;
  return std::string("{\"scale\": 1.0, \"pages\": [\"") + kTempleScenePage + "\"],\n \"heads\": [" +
         head(-r, -r / 2) + ",\n  " + head(r, -r / 2) + ",\n  " + head(-r, r / 2) + ",\n  " + head(r, r / 2) +
         "],\n \"layers\": [{\"t0_ms\": 0, \"loop_until_ms\": " + std::to_string(kTempleBossMs) +
         ", \"ms\": 100, \"frames\": [" + slice(kTempleHeadSize, kTempleGlowSize) + "]}],\n" +
         " \"timeline\": {\"boss_spawn_ms\": " + std::to_string(kTempleBossMs) + "}}\n";
}

qm::test::Bytes temple_scene_page() {
  Canvas page(kTempleHeadSize + kTempleGlowSize, kTempleGlowSize);
  for (int y = 0; y < kTempleHeadSize; ++y) {
    for (int x = 0; x < kTempleHeadSize; ++x) page.set(x, y, {kTempleHeadRed, kTempleHeadGreen, kTempleHeadBlue});
  }
  // Added to the ground: full colour at the middle, black at the edge.
  const float r = static_cast<float>(kTempleGlowSize) / 2.0f;
  for (int y = 0; y < kTempleGlowSize; ++y) {
    for (int x = 0; x < kTempleGlowSize; ++x) {
      // Measured from pixel centres as a share of the radius. At 0.7 the factor is about one half,
      // and everything within 0.2 stays at full colour.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
      const float f = std::clamp(1.2f - d, 0.0f, 1.0f);
      page.set(kTempleHeadSize + x, y,
               {scaled(kTempleGlowRed, f), scaled(kTempleGlowGreen, f), scaled(kTempleGlowBlue, f)},
               static_cast<std::uint8_t>(255 * f));
    }
  }
  return encode_png(page);
}

void write_temple_scene_art(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kTempleSceneFile;
  qm::test::write_text(file, temple_scene_json());
  // The JSON names the page without a folder, so it must lie beside the scene file.
  qm::test::write_bytes(file.parent_path() / kTempleScenePage, temple_scene_page());
}

}  // namespace qm::dev_world
