// The fishing scene's picture sheets and their description: a red and white
// float that bobs, a light ring spreading on the water, a splash of drops and
// a rod picture, all at twice the world's resolution.
#pragma once

#include <filesystem>

#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

inline constexpr const char* kFishingSheetFile = "sprites/effects/pesca_hr.json";
inline constexpr const char* kFishingBobberImage = "pesca_boya.png";
inline constexpr const char* kFishingRingImage = "pesca_onda.png";
inline constexpr const char* kFishingSplashImage = "pesca_salpica.png";
inline constexpr const char* kFishingRodImage = "pesca_cana.png";

inline constexpr int kBobberFrameW = 24;
inline constexpr int kBobberFrameH = 32;
inline constexpr int kBobberFrames = 4;
inline constexpr int kBobberFps = 6;
// The waterline of the float: the scene cuts the frame below it.
inline constexpr int kBobberPivotX = kBobberFrameW / 2;
inline constexpr int kBobberPivotY = 24;
inline constexpr Rgb8 kBobberRed{220, 30, 30};
inline constexpr Rgb8 kBobberWhite{245, 245, 245};

inline constexpr int kRingFrameW = 64;
inline constexpr int kRingFrameH = 32;
inline constexpr int kRingFrames = 8;
inline constexpr int kRingColumns = 4;
// 666 ms: shorter than the ripples' period, so they never pile up.
inline constexpr int kRingFps = 12;

inline constexpr int kSplashFrameW = 48;
inline constexpr int kSplashFrameH = 48;
inline constexpr int kSplashFrames = 6;
inline constexpr int kSplashColumns = 3;
inline constexpr int kSplashFps = 15;

// The rod picture is laid over the rod sprite's whole frame, so it keeps
// that frame's shape at twice its size: grip low left, tip high right.
inline constexpr int kRodImageW = 112;
inline constexpr int kRodImageH = 176;

void write_fishing_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
