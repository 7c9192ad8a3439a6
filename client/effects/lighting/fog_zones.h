// The fog zones of a night map: each 768-px cell of the world may hold one
// zone for a 300-s cycle, derived from a hash of the cell, the map and the
// server clock, so every client shows the same fog at the same time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct FogZone {
  float x = 0.0f;  // world pixels
  float y = 0.0f;
  float radius = 0.0f;
  float strength = 0.0f;  // 0..1
};

inline constexpr int kFogZonesMax = 8;
inline constexpr double kFogCellSize = 768.0;
inline constexpr double kFogCycleSeconds = 300.0;

// The zone of a cell at time t (seconds), or none in this cycle.
std::optional<FogZone> fog_zone_for_cell(std::int32_t cell_x, std::int32_t cell_y,
                                         std::uint32_t map_hash, double t);

// The zones touching the world rectangle, nearest to the focus first; at most
// eight are written. The clock is the server's and the hash the current map's.
int collect_fog_zones(float left, float top, float right, float bottom, float focus_x,
                      float focus_y, std::array<FogZone, kFogZonesMax>& out);
// The same for a given map hash and time (seconds).
int collect_fog_zones_at(float left, float top, float right, float bottom, float focus_x,
                         float focus_y, std::uint32_t map_hash, double t,
                         std::array<FogZone, kFogZonesMax>& out);
