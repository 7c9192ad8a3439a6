// The arena's pictures: one preview per arena map (the window's map cards and
// the match-found pane) and the sheet of rings around the fighter portraits.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qm::dev_world {

inline constexpr int kArenaPreviewWidth = 320;
inline constexpr int kArenaPreviewHeight = 240;
inline constexpr const char* kArenaRingSheet = "sprites/interface/arena_hud_rings.png";
// Square frames side by side: the backdrop, the outer rim, the coloured band
// and the inner bevel.
inline constexpr int kArenaRingFrames = 4;
inline constexpr int kArenaRingSide = 128;

void write_arena_pictures(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
