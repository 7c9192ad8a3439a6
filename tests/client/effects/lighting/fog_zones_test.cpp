// Fog zones of night maps: one zone per cell and cycle from a hash, fading in
// and out over 40 s, and the eight nearest of those touching the view.
#include "client/effects/lighting/fog_zones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The mixer and fraction written out again from their constants, so the test
// does not lean on the code's own helpers.
std::uint32_t mix(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}
double u(std::uint32_t v) { return (mix(v) & 0xFFFFFFu) / 16777216.0; }

struct Cell {
  std::int32_t x;
  std::int32_t y;
  std::uint32_t hash;
};

std::uint32_t seed_of(const Cell& c) {
  return (static_cast<std::uint32_t>(c.x) * 73856093u) ^ (c.hash * 83492791u) ^
         (static_cast<std::uint32_t>(c.y) * 19349663u);
}

// The time at which the cell is `p` seconds into its first cycle with a zone.
double time_into_zone_cycle(const Cell& c, double p) {
  const std::uint32_t seed = seed_of(c);
  for (std::uint32_t k = 10; k < 1000; ++k) {
    if (u(((k + 1) * 0x9E3779B1u) ^ seed) < 0.35) return 300.0 * k + p - u(seed + 77) * 300.0;
  }
  ADD_FAILURE() << "no zone cycle found";
  return 0.0;
}

TEST(FogZones, StrengthFadesInAndOutOverFortySeconds) {
  for (const Cell cell : {Cell{3, 7, 0x811C9DC5u}, Cell{-2, 5, 12345u}, Cell{0, 0, 77u}}) {
    SCOPED_TRACE(cell.x);
    struct Case {
      double p;
      float strength;  // 0: no zone
    } const cases[] = {{20.0, 0.5f}, {150.0, 1.0f}, {40.0, 1.0f}, {280.0, 0.5f}, {299.99, 0.0f}};
    for (const Case& c : cases) {
      const std::optional<FogZone> zone =
          fog_zone_for_cell(cell.x, cell.y, cell.hash, time_into_zone_cycle(cell, c.p));
      if (c.strength == 0.0f) {
        EXPECT_FALSE(zone.has_value()) << c.p;
        continue;
      }
      ASSERT_TRUE(zone.has_value()) << c.p;
      EXPECT_NEAR(zone->strength, c.strength, 1e-3) << c.p;
      // Inside the inner 70 % of its cell, 192 to 416 px wide.
      EXPECT_GE(zone->x, (cell.x + 0.15) * 768.0 - 0.01);
      EXPECT_LE(zone->x, (cell.x + 0.85) * 768.0 + 0.01);
      EXPECT_GE(zone->y, (cell.y + 0.15) * 768.0 - 0.01);
      EXPECT_LE(zone->y, (cell.y + 0.85) * 768.0 + 0.01);
      EXPECT_GE(zone->radius, 192.0f);
      EXPECT_LE(zone->radius, 416.0f);
    }
  }
}

TEST(FogZones, SameCellMapAndTimeGiveTheSameZone) {
  const double t = 1.7e9;
  for (int x = -3; x < 3; ++x) {
    const auto a = fog_zone_for_cell(x, 4, 99u, t);
    const auto b = fog_zone_for_cell(x, 4, 99u, t);
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
      EXPECT_EQ(a->x, b->x);
    }
  }
  EXPECT_FALSE(fog_zone_for_cell(1, 1, 1u, std::nan("")).has_value());
}

TEST(FogZones, OnlyTheEightNearestOfThoseInReachAreKept) {
  const float left = 1000, top = 2000, right = 9000, bottom = 9000;
  const float fx = 4200, fy = 5100;
  const std::uint32_t hash = 0xABCDEFu;
  const double t = 123456.0;
  // Every zone in reach, found cell by cell.
  std::vector<FogZone> all;
  for (int i = -2; i < 14; ++i) {
    for (int j = -2; j < 14; ++j) {
      const auto zone = fog_zone_for_cell(j, i, hash, t);
      if (!zone) continue;
      const float m = 1.4f * zone->radius;
      if (left < zone->x + m && right > zone->x - m && top < zone->y + m && bottom > zone->y - m) {
        all.push_back(*zone);
      }
    }
  }
  ASSERT_GT(all.size(), 8u);
  auto d2 = [&](const FogZone& z) { return (z.x - fx) * (z.x - fx) + (z.y - fy) * (z.y - fy); };
  std::sort(all.begin(), all.end(), [&](const FogZone& a, const FogZone& b) { return d2(a) < d2(b); });

  std::array<FogZone, kFogZonesMax> out{};
  ASSERT_EQ(collect_fog_zones_at(left, top, right, bottom, fx, fy, hash, t, out), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(out[i].x, all[i].x) << i;
    EXPECT_EQ(out[i].y, all[i].y) << i;
  }
}

TEST(FogZones, AnyRectangleVisitsABoundedNumberOfCells) {
  std::array<FogZone, kFogZonesMax> out{};
  EXPECT_LE(collect_fog_zones_at(-3e38f, -3e38f, 3e38f, 3e38f, 0, 0, 1u, 5.0, out), 8);
  EXPECT_EQ(collect_fog_zones_at(std::nanf(""), 0, 100, std::nanf(""), 0, 0, 1u, 5.0, out), 0);
}

}  // namespace
