// The Viderid's art: its body sheets (a large horned beast whose eyes sit
// where the client's fire looks for them), the silhouette outlines its fog
// rises from, the fog and smoke cell grids and the sheet of burning skulls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

inline constexpr const char* kVideridArchive = "npcs/viderid";
inline constexpr const char* kVideridExtraArchive = "npcs/viderid_extra";  // actions 4 and 5
inline constexpr const char* kVideridOutlineFile = "sprites/effects/viderid_base.json";
inline constexpr const char* kVideridFogFile = "sprites/effects/viderid_niebla.png";
inline constexpr const char* kVideridSmokeFile = "sprites/effects/viderid_humo.png";
inline constexpr const char* kVideridSkullFile = "sprites/effects/viderid_skulls.png";

// One body frame; the anchor (the feet point) sits at (kVideridAnchorX,
// kVideridAnchorY) of the frame, its pivot the negative of that.
inline constexpr int kVideridFrameWidth = 208;
inline constexpr int kVideridFrameHeight = 176;
inline constexpr int kVideridAnchorX = 104;
inline constexpr int kVideridAnchorY = 136;

inline constexpr int kVideridCellGrid = 8;  // fog and smoke: 8 x 8 cells
inline constexpr int kVideridPuffSide = 512;
inline constexpr int kVideridSkullSheetSide = 896;
inline constexpr int kVideridSkullCell = 128;
inline constexpr int kVideridSkullGlowX = 512;
inline constexpr int kVideridSkullGlowY = 384;
inline constexpr int kVideridSkullSmokeCell = 64;
inline constexpr int kVideridSkullSmokeTop = 384;

// Body frame `frame` of `action` (0..5) facing `direction` (1..8), its
// harness strap in `harness` (the archive's colour).
inline constexpr Rgb8 kVideridHarness{150, 120, 60};
Canvas viderid_body_frame(int action, int frame, int direction, Rgb8 harness = kVideridHarness);
// The silhouette of that frame as points around it, relative to the anchor.
std::vector<ArtPoint> viderid_silhouette(int action, int frame, int direction);

// Either archive's sprites: sprite i shows action i / 8 (4 + i / 8 for the
// extra archive) facing direction i % 8 + 1, its body frames first, then
// more rectangles up to the longest creature animation.
std::vector<qm::test::TestSprite> viderid_sprites(const PlaceholderArchive& archive, std::uint32_t seed);

// The rift's ring (and the caster's orbs) draw effect sprites 154..159, the
// entries below of the Viderid's effect range: small glowing runes of
// kVideridRuneFrames pulsing frames, each drawn centred on its point, gold
// strokes in a halo of `halo`.
inline constexpr std::uint32_t kVideridFirstRuneEntry = 2;
inline constexpr int kVideridRunes = 6;
inline constexpr int kVideridRuneFrames = 12;
inline constexpr int kVideridRuneSide = 32;
qm::test::TestSprite viderid_rune_sprite(int rune, Rgb8 halo);

// The outline file's text: a member "A_D" per action and direction, one
// polygon per effect frame.
std::string viderid_outline_json();

// The outline file, the fog, smoke and skull pictures below `folder`.
void write_viderid_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
