// Per-particle random values of the light fixtures, computed once so the
// animation is a pure function of the clock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct MothParams {
  float speed;
  float reach_x;
  float reach_y;
};

// One looping particle: seconds per loop, seconds into it, sideways offset
// −0.5..0.5.
struct ParticleTiming {
  float period;
  float phase;
  float offset;
};

struct WallLampParticles {
  std::array<ParticleTiming, 5> smoke;
  std::array<ParticleTiming, 10> sparks;
};

struct FireParticles {
  std::array<ParticleTiming, 8> smoke;
  std::array<ParticleTiming, 40> sparks;
  std::array<ParticleTiming, 40> embers;
  std::array<float, 40> drift;  // −1..1
};

// 0..1 from the low 24 bits of mix32(v).
float mix_unit(std::uint32_t v);
// fract(sin(127.1 v + 311.7) × 43758.5453) in double precision.
double sine_hash(double v);

const std::array<MothParams, 7>& moth_table();
// Indexed by wall lamp row number; one entry for every number up to the
// highest row.
std::vector<WallLampParticles> build_wall_lamp_particle_table();
const std::vector<WallLampParticles>& wall_lamp_particle_table();
FireParticles build_fire_particle_table();
const FireParticles& fire_particle_table();
