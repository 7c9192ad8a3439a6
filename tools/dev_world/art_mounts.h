// The development world's mounts: their definitions file, the sprite archive
// of each mount kind (a solid body and four masks per state, direction and
// frame) and the portraits archive of the mount windows. Two mounts share the
// horse's archive under different names; the wolf has its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

struct DemoMount {
  int id = 0;
  const char* key = "";
  const char* name = "";
  const char* pak = "";
};

// The mounts the world's definitions file names, in file order.
std::span<const DemoMount> demo_mounts();

// The archive layout the definitions file announces: six states (WAIT, WALK,
// RUN, ATTACK, DAMAGE, DEAD), eight frames each, five layers (the body, then
// the masks over the rider's torso, his near leg, her near leg and the cape).
inline constexpr int kMountArtStates = 6;
inline constexpr int kMountArtFrames = 8;
inline constexpr int kMountArtLayers = 5;
inline constexpr int kMountArtDirections = 8;
inline constexpr int kMountArtDead = 5;

// Sprite `mount_art_slot` of a mount archive holds the frames of one state,
// direction (1..8) and layer.
constexpr int mount_art_slot(int state, int direction, int layer) {
  return (state + layer * kMountArtStates) * kMountArtDirections + direction - 1;
}

// Every frame is this size, the mount's feet at (kMountFootX, kMountFootY):
// the pivot is minus that point, so the feet land where the frame is drawn.
inline constexpr int kMountFrameWidth = 128;
inline constexpr int kMountFrameHeight = 84;
inline constexpr int kMountFootX = 64;
inline constexpr int kMountFootY = 80;

// The seat on the mount's back as an offset from its feet (y up is negative),
// following the body's gait bob.
struct MountSeat {
  int x = 0;
  int y = 0;
};
MountSeat demo_mount_seat(const std::string& pak, int state, int direction, int frame);

// The pictures of one frame: layer 0 the mount, 1..4 its masks (clear where
// the mask covers nothing).
Canvas mount_frame(const std::string& pak, int state, int direction, int frame, int layer);

// The portraits sprite: frame (id - 1) * 3 + variant, variant 0 the large
// head (106 x 90), 1 the medium (40 x 40), 2 the small (26 x 26).
inline constexpr const char* kMountPortraitsArchive = "mounts/portraits.vrn";
inline constexpr int kMountPortraitVariants = 3;
struct PortraitSize {
  int width = 0;
  int height = 0;
};
PortraitSize mount_portrait_size(int variant);
// The colours of mount `id`'s head (the body colour fills most of it).
Rgb8 mount_body_colour(int id);

// The definitions file's text.
std::string mount_data_json();

// Writes the definitions file, the archive of each distinct pak and the
// portraits archive below `folder`. Throws std::runtime_error when a file
// cannot be written.
void write_mount_art(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
