/*
 * Works out positions, frames, timings and choices for the frame from plain numbers, and draws
 * nothing itself. No function keeps state between calls: clocks, camera position and random draws
 * come in as arguments, and the answer goes back as a value, a reference or a span over the
 * constant tables. So the functions can be called in any order, and the same inputs give the same
 * answer.
 */
#include "client/world/screen/render_pass_rules.h"

#include <algorithm>
#include <array>

namespace render_pass {

namespace {

constexpr int kTile = 32;
constexpr int kPickCentre = 17;
constexpr int kMarkerFrameMs = 80;
constexpr int kMarkerFrames = 30;
constexpr int kMarkerOffsetX = 96;
constexpr int kMarkerOffsetY = 69;
constexpr int kAmbienceFlagRange = 80;
constexpr int kRewardBannerTop = 62;
constexpr std::int64_t kClosingLingerMs = 2000;

constexpr std::array<Decoration, 5> kInferniaA{{
    {89, 1296, 1283},
    {89, 1520, 1123},
    {89, 1488, 3971},
    {93, 2574, 3677},
    {93, 3018, 3973},
}};
constexpr std::array<Decoration, 4> kInferniaB{{
    {89, 1293, 3657},
    {89, 944, 3881},
    {89, 1325, 4137},
    {89, 1648, 3913},
}};

}  // namespace

// Unsigned subtraction keeps the age right when the millisecond counter wraps: shown at 0xFFFFFF00
// and now 0x100 gives 512.
bool ping_expired(std::uint32_t now_ms, std::uint32_t shown_since_ms) {
  return now_ms - shown_since_ms > kPingShowMs;
}

Tile tile_under_point(const ViewCorner& view, int mx, int my) {
  // With tile_x 10, pixel_x 5 and mx 100 the sum is 408, and 408 / 32 + 1 gives tile 13.
  return {(view.tile_x * kTile + view.pixel_x + mx - kPickCentre) / kTile + 1,
          (view.tile_y * kTile + view.pixel_y + my - kPickCentre) / kTile + 1};
}

Tile spell_target_tile(Tile locked, const ViewCorner& view, int mx, int my) {
  // Tile (0, 0) stands for no lock, so the pointer decides then.
  if (locked.x != 0 || locked.y != 0) return locked;
  return tile_under_point(view, mx, my);
}

bool is_spell_action(int pointing_action) {
  return pointing_action >= 100 && pointing_action <= 199;
}

bool marker_on_flat_screen(int camera_x, int camera_y, int width, int height, Tile marker) {
  const int left = camera_x / kTile;
  const int top = camera_y / kTile;
  return marker.x >= left && marker.x <= left + width / kTile && marker.y >= top &&
         marker.y <= top + height / kTile;
}

MarkerDraw marker_draw(Tile marker, int camera_x, int camera_y, std::uint32_t clock_ms) {
  MarkerDraw draw;
  draw.anchor_x = marker.x * kTile - camera_x;
  draw.anchor_y = marker.y * kTile - camera_y;
  draw.x = draw.anchor_x - kMarkerOffsetX;
  draw.y = draw.anchor_y - kMarkerOffsetY;
  // The cycle repeats every 2400 ms; at 2500 ms, 31 % 30 gives frame 1.
  draw.frame = static_cast<int>((clock_ms / kMarkerFrameMs) % kMarkerFrames);
  return draw;
}

std::span<const Decoration> map_decorations(int builtin_map_index) {
  if (builtin_map_index == kMapInferniaA) return kInferniaA;
  if (builtin_map_index == kMapInferniaB) return kInferniaB;
  return {};
}

bool ambience_due(std::uint32_t now_ms, std::uint32_t last_ms) {
  return now_ms - last_ms >= kAmbienceGapMs;
}

AmbientMote ambient_mote(int camera_x, int camera_y, int width, int height, int r0, int r1,
                         int r2) {
  AmbientMote mote;
  // The last draw sets x and the first sets the flag. The max keeps the divisor above zero on a
  // tiny screen.
  mote.source_x = camera_x + r2 % std::max(1, width - 1);
  mote.source_y = camera_y + r1 % std::max(1, height - 1);
  // The negative wraps into the byte: r0 = 5 stores 251.
  mote.flag = static_cast<std::uint8_t>(-(r0 % kAmbienceFlagRange));
  return mote;
}

int reward_banner_y(int invasion_bottom, int arena_bottom, int boss_banner_height) {
  // Hidden HUDs give only 22 and 6, so the fixed top of 62 wins.
  return std::max({kRewardBannerTop, invasion_bottom + 22, arena_bottom + 6,
                   boss_banner_height + 6});
}

ClosingBanner closing_banner(std::int64_t closing_ms, std::int64_t now_ms) {
  ClosingBanner banner;
  if (closing_ms == 0) return banner;
  const std::int64_t left = closing_ms - now_ms;
  // The banner stays at 0 for two seconds after the closing time before clear is reported.
  if (left < -kClosingLingerMs) {
    banner.clear = true;
    return banner;
  }
  banner.draw = true;
  // Rounds up, so 1500 ms left shows 2; the max holds overdue times at 0.
  banner.seconds = static_cast<int>(std::max<std::int64_t>(0, (left + 999) / 1000));
  return banner;
}

int crusade_ground_value(bool crusade_active, const std::string& map_key, int vuzariv_value,
                         int zazuvi_value) {
  if (!crusade_active) return -1;
  if (map_key == "vuzariv") return vuzariv_value;
  if (map_key == "zazuvi") return zazuvi_value;
  return 0;
}

// Returns one of the arguments by reference, so both strings must outlive the result.
const std::string& whisper_hand_over(const std::string& current_target,
                                     const std::string& last_partner) {
  return current_target.empty() ? last_partner : current_target;
}

}  // namespace render_pass
