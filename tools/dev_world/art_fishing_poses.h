// The development world's angler poses: per body row a pose file of frame
// timings and rod tips, and the sprite packs the client swaps in while a
// character casts or waits with a rod (bodies by skin, underwear and hair by
// style, the rod, and every worn sheet).
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

inline constexpr int kCastPoseFrames = 8;
inline constexpr int kWaitPoseFrames = 4;
// The underwear and hair styles that get pose packs.
inline constexpr int kPoseStyles = 4;
inline constexpr int kPoseCellWidth = 72;
inline constexpr int kPoseCellHeight = 80;
inline constexpr int kPoseFootX = 36;
inline constexpr int kPoseFootY = 74;

// The plain rod the client turns about its grip: the grip low left, the tip
// high right, in a frame of the size the client's rod geometry assumes,
// drawn in `colour` with a grey reel.
inline constexpr const char* kFishingRodArchive = "interface/fishing_rod";
inline constexpr int kRodSheetWidth = 58;
inline constexpr int kRodSheetHeight = 82;
qm::test::TestSprite fishing_rod_sheet(Rgb8 colour);

// The pose file's text for stem "pesca_m" or "pesca_f".
std::string fishing_pose_file(bool female);

// Writes the pose files and packs under `folder`/sprites/effects.
void write_fishing_pose_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
