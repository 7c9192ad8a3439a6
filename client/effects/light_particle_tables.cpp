/*
 * Derives the moth, wall lamp and fire particle values from fixed seeds, so each run gets the same
 * tables. Moths and wall lamps draw on mix_unit, fires on sine_hash; the accessors build their
 * table on first use and then return that one.
 */
#include "client/effects/light_particle_tables.h"

#include <algorithm>
#include <cmath>

#include "client/effects/light_batches.h"
#include "client/effects/lighting/mix32.h"

namespace {

// Uses three neighbouring seeds: v - 1 for the period, v for the phase within it, v + 1 for the
// offset. Base 2.4 and spread 1.4 give periods of 2.4 to 3.8 seconds.
template <typename Unit>
ParticleTiming timing(Unit unit, double v, float base, float spread) {
  const auto period = static_cast<float>(base + spread * unit(v - 1.0));
  return {period, static_cast<float>(unit(v)) * period, static_cast<float>(unit(v + 1.0) - 0.5)};
}

double mix_at(double v) { return mix_unit(static_cast<std::uint32_t>(v)); }

}  // namespace

float mix_unit(std::uint32_t v) {
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(mix32(v) & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

double sine_hash(double v) {
  const double x = std::sin(127.1 * v + 311.7) * 43758.5453;
  return x - std::floor(x);
}

const std::array<MothParams, 7>& moth_table() {
  static const std::array<MothParams, 7> table = [] {
    std::array<MothParams, 7> t{};
    for (std::uint32_t k = 0; k < t.size(); ++k) {
      const std::uint32_t m = 6 + 11 * k;
      t[k] = {2.2f + 2.5f * mix_unit(m - 1), mix_unit(m), mix_unit(m + 1)};
    }
    return t;
  }();
  return table;
}

std::vector<WallLampParticles> build_wall_lamp_particle_table() {
  int rows = 0;
  for (const WallLampRow& row : wall_lamp_rows()) rows = std::max(rows, row.row + 1);
  std::vector<WallLampParticles> table(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    WallLampParticles& p = table[static_cast<std::size_t>(i)];
    // Lamps are 977 seeds apart and one lamp's highest is 402 + 117 + 1 = 520, so no two lamps
    // share a seed.
    for (int j = 0; j < 5; ++j) p.smoke[j] = timing(mix_at, 2 + 977 * i + 13 * j, 2.4f, 1.4f);
    for (int j = 0; j < 10; ++j) p.sparks[j] = timing(mix_at, 402 + 977 * i + 13 * j, 0.9f, 0.9f);
  }
  return table;
}

const std::vector<WallLampParticles>& wall_lamp_particle_table() {
  static const std::vector<WallLampParticles> table = build_wall_lamp_particle_table();
  return table;
}

FireParticles build_fire_particle_table() {
  FireParticles f{};
  for (int j = 0; j < 8; ++j) f.smoke[j] = timing(sine_hash, 2 + 13 * j, 2.4f, 1.4f);
  for (int j = 0; j < 40; ++j) {
    f.sparks[j] = timing(sine_hash, 402 + 7 * j, 0.9f, 0.9f);
    const double v = 902 + 11 * j;
    f.embers[j] = timing(sine_hash, v, 2.2f, 1.8f);
    // Takes the seed just after the three that timing used for this ember.
    f.drift[j] = static_cast<float>(2.0 * (sine_hash(v + 2.0) - 0.5));
  }
  return f;
}

const FireParticles& fire_particle_table() {
  static const FireParticles table = build_fire_particle_table();
  return table;
}
