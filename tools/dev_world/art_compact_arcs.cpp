/*
 * Draws each compact HUD ring as one shaded band on an otherwise untouched square canvas, and
 * writes a PNG for every entry of kCompactRingArt into the button bar's folder.
 */
#include "tools/dev_world/art_compact_arcs.h"

#include <cmath>

#include "client/ui/hud/bar_pieces.h"

namespace qm::dev_world {

Canvas compact_ring_art(const CompactRingArt& art) {
  Canvas canvas(kCompactRingSide, kCompactRingSide);
  const float half = kCompactRingSide / 2.0f;
  // The ring's radii are fractions of half the side, so the band scales with the canvas.
  const float inner = kCompactRingInner * half;
  const float outer = kCompactRingOuter * half;
  for (int y = 0; y < kCompactRingSide; ++y) {
    for (int x = 0; x < kCompactRingSide; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
      if (d < inner || d > outer) continue;
      // Lighter toward the middle of the band so the ring reads as rounded.
      const float mid = 1.0f - std::fabs(d - (inner + outer) / 2.0f) / ((outer - inner) / 2.0f);
      // Brightness runs from 0.8 at either rim to 1.0 at mid-band.
      canvas.set(x, y, scaled(art.colour, 0.8f + 0.2f * mid), art.alpha);
    }
  }
  return canvas;
}

void write_compact_ring_art(const std::filesystem::path& folder) {
  const std::filesystem::path bar = folder / qm::hud::kButtonBarFolder;
  // Creates missing parent folders as well, before the first write.
  std::filesystem::create_directories(bar);
  for (const CompactRingArt& art : kCompactRingArt) write_png(compact_ring_art(art), bar / art.file);
}

}  // namespace qm::dev_world
