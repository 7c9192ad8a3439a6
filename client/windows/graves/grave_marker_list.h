// The server's list of gravestones: read from its notification, kept to the
// 30 newest, and the hover the world pass leaves for the label. Plain data
// without drawing, so the reader can be fed any bytes on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grave {

struct GraveMarker {
  std::uint16_t id = 0;
  std::int32_t tile_x = 0;
  std::int32_t tile_y = 0;
  std::uint8_t count = 1;
  std::uint8_t kind = 0;  // name colour: 1 red, 2 blue, other white
  std::uint8_t variant = 0;
  std::uint8_t body = 0;
  std::uint8_t hair = 0;
  std::uint8_t hair_colour = 0;
  char name[11] = {};
  std::uint32_t created_ms = 0;
  std::uint32_t lifetime_ms = 0;
  std::uint32_t rise_start_ms = 0;  // 0: not rising
  std::uint32_t bump_start_ms = 0;  // 0: not bumping
  std::uint8_t puff_pending = 0;
};

struct GraveHover {
  std::uint16_t id = 0;  // 0 none
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
  float fade = 1.0f;
};

inline constexpr std::uint16_t kNotifyGraveMarker = 3217;
// The reader takes fixed offsets up to the end of the name.
inline constexpr std::size_t kGraveMarkerMessageSize = 36;
inline constexpr std::size_t kMaxGraveMarkers = 30;
inline constexpr int kStoneSprite = 97;
inline constexpr int kDustEffect = 256;
inline constexpr std::uint32_t kFreshAgeMs = 1500;
inline constexpr std::uint32_t kRiseMs = 450;
inline constexpr std::uint32_t kBumpMs = 250;
inline constexpr std::uint32_t kFadeMs = 5000;

std::vector<GraveMarker>& grave_markers();
GraveHover& grave_hover();

// The whole server message (id, sub-code, body); a short one is logged and
// ignored.
void on_grave_marker_notify(const std::uint8_t* bytes, std::size_t length);
void clear_grave_markers();

// ---- the math of a stone
// Weathering 0..3 by the quarter of the lifetime gone.
int grave_stage(std::uint32_t elapsed_ms, std::uint32_t lifetime_ms);
// The facing shown for a camera yaw, 0..directions-1, with directions from
// the sheet's frame count (four frames a facing).
int grave_facing(int frame_count, float yaw_degrees);

}  // namespace grave
