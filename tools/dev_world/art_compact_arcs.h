// The super-compact HUD's ring: a dark translucent background and the red,
// blue and green fills its health, mana and poisoned arcs cut wedges from.
#pragma once

#include <array>
#include <filesystem>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

// Square pictures; the ring is centred and lies between the two radii, given
// as fractions of the half-side, so it stays inside the square the client
// stretches the picture over and the edges (which the wedges reach past) are
// clear.
inline constexpr int kCompactRingSide = 132;
inline constexpr float kCompactRingInner = 0.55f;
inline constexpr float kCompactRingOuter = 0.75f;

struct CompactRingArt {
  const char* file;
  Rgb8 colour;
  std::uint8_t alpha;
};
inline constexpr std::array<CompactRingArt, 4> kCompactRingArt{{
    {"super_compact_base.png", {18, 16, 22}, 150},
    {"super_compact_hp.png", {214, 36, 36}, 255},
    {"super_compact_mp.png", {40, 84, 224}, 255},
    {"super_compact_poison.png", {52, 196, 64}, 255},
}};

Canvas compact_ring_art(const CompactRingArt& art);
// Writes the four pictures into the button bar's folder below `folder`.
void write_compact_ring_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
