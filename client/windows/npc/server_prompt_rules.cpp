/*
 * Turns raw numbers from the server-driven windows into what they show: seconds into a headline, a
 * map index and tile into a marker position, a mode and half-life into a label. The functions keep
 * no state and read only constant tables, so they can be called in any order. The marker is built
 * on the picture lookup and shares its index check.
 */
#include "client/windows/npc/server_prompt_rules.h"

#include <array>

#include "client/windows/npc/server_prompt_texts.h"

namespace {

// At 120 the headline switches to minutes, so the smallest minute count is 2 and a singular "1
// minute" never appears.
constexpr std::uint32_t kMinuteFrom = 120;

// The position in the table is the map index, with two frames per sprite: index 3 is sprite 36,
// frame 1. Reordering rows changes which map gets which picture.
constexpr std::array<AreaMapPicture, kAreaMapPictures> kPictures = {{
    {35, 0, 19, 20, 260, 260},
    {35, 1, 20, 18, 260, 260},
    {36, 0, 11, 31, 280, 253},
    {36, 1, 52, 42, 200, 200},
    {37, 0, 40, 40, 220, 220},
    {37, 1, 40, 40, 220, 220},
    {38, 0, 40, 40, 220, 220},
    {38, 1, 40, 40, 220, 220},
    {39, 0, 40, 32, 220, 220},
    {39, 1, 40, 38, 220, 220},
}};
// One map is 752 tiles high but its picture covers only the first 680 rows.
constexpr int kTallMapHeight = 752;
constexpr int kTallMapPictured = 680;

// From this half-life on the recovery counts as the smoothest.
constexpr int kSmoothestFromMs = 90;

}  // namespace

std::string shutdown_headline(std::uint16_t seconds) {
  if (seconds == 0) return prompt_text::kShutdownNow;
  const bool minutes = seconds >= kMinuteFrom;
  // Division rounds down: 179 shows 2 minutes, while 119 is still shown as seconds.
  const unsigned count = minutes ? seconds / 60u : seconds;
  std::string out = prompt_text::kShutdownIn + std::to_string(count) + (minutes ? prompt_text::kMinute : prompt_text::kSecond);
  if (count != 1) out += prompt_text::kPluralS;
  return out + prompt_text::kHeadlineEnd;
}

const AreaMapPicture* area_map_picture(int index) {
  if (index < 0 || index >= kAreaMapPictures) return nullptr;
  return &kPictures[static_cast<std::size_t>(index)];
}

std::optional<AreaMapPoint> area_map_marker(int index, int tile_x, int tile_y, int map_width, int map_height) {
  const AreaMapPicture* picture = area_map_picture(index);
  // Has to come before the scaling, so that row 680 lands on the picture's lower edge.
  if (map_height == kTallMapHeight) map_height = kTallMapPictured;
  if (picture == nullptr || map_width <= 0 || map_height <= 0) return std::nullopt;
  // Scales in floating point and then drops the fraction: on picture 2, tile 100 of a 200 wide map
  // gives 100 * 280 / 200 = 140, plus the offset 11 makes 151.
  const double dx = static_cast<double>(tile_x) * picture->scale_w / map_width;
  const double dy = static_cast<double>(tile_y) * picture->scale_h / map_height;
  return AreaMapPoint{picture->offset_x + static_cast<int>(dx), picture->offset_y + static_cast<int>(dy)};
}

const char* reject_recovery_label(int mode, int half_life_ms) {
  if (mode != kRejectRecoveryMode) return prompt_text::kRecoveryOff;
  return half_life_ms >= kSmoothestFromMs ? prompt_text::kRecoverySmoothest : prompt_text::kRecoverySmooth;
}
