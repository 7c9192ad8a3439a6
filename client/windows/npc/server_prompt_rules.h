// The rules of the small server-driven windows that need no window: the
// shutdown headline, the area map's pictures and marker, and the name of the
// movement recovery setting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// "now!" at 0, seconds below two minutes, whole minutes from there.
std::string shutdown_headline(std::uint16_t seconds);

struct AreaMapPicture {
  std::uint8_t sprite = 0;
  int frame = 0;
  int offset_x = 0;
  int offset_y = 0;
  int scale_w = 0;
  int scale_h = 0;
};

struct AreaMapPoint {
  int x = 0;
  int y = 0;
};

inline constexpr int kAreaMapPictures = 10;
// The picture of a map index; none outside 0..9.
const AreaMapPicture* area_map_picture(int index);
// The marker's place from the window's corner; none for an unknown picture
// or a map without a size, which has no place to scale the tile into.
std::optional<AreaMapPoint> area_map_marker(int index, int tile_x, int tile_y, int map_width, int map_height);

// The recovery mode the movement settings call smooth.
inline constexpr int kRejectRecoveryMode = 2;
// What the recovery row shows for a mode and half-life.
const char* reject_recovery_label(int mode, int half_life_ms);
