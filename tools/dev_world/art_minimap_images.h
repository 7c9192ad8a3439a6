// The minimap pictures of the development world's maps ("mapdata/<map>.mm.jpg",
// ten pixels a tile, which character selection and the 3D maps' turning
// minimap show) and the turning minimap's side buttons and weather icons.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qm::dev_world {

inline constexpr int kMinimapPixelsPerTile = 10;
inline constexpr const char* kDemoMinimapImagePath = "mapdata/huntzone1.mm.jpg";
inline constexpr const char* kMinimapImagePaths[] = {kDemoMinimapImagePath, "mapdata/huntzone3d.mm.jpg",
                                                     "mapdata/chasm3d.mm.jpg", "mapdata/frost3d.mm.jpg"};
inline constexpr int kMinimapIconSide = 32;

// Throws std::runtime_error when a file cannot be written.
void write_minimap_images(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
