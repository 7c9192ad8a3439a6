// The teleport destinations' pictures: the facts file the panel reads (map
// size, arrival point, extra slides) and, for two of the three demo
// destinations, the backdrop slides and list thumbnails. The third has none,
// so the panel's "No preview" fallback shows in the dev world too.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr int kTeleportBackdropWidth = 640;
inline constexpr int kTeleportBackdropHeight = 360;
inline constexpr int kTeleportThumbWidth = 96;
inline constexpr int kTeleportThumbHeight = 64;

struct TeleportPicture {
  const char* map_key;
  int width_tiles;
  int height_tiles;
  float arrival_x;
  float arrival_y;
  int extra_slides;
};

inline constexpr TeleportPicture kTeleportPictures[] = {
    {"vuzariv", 160, 120, 0.3f, 0.6f, 1},
    {"middleland", 200, 200, 0.5f, 0.5f, 0},
};

// Throws std::runtime_error when a file cannot be written.
void write_teleport_map_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
