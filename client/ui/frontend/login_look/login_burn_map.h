// The burn map of the login transition: per screen cell the moment the
// burning front reaches it, 0 in the middle column to 1 at the sides, with a
// value-noise ragged edge. Pure arithmetic, so it can be built and checked
// without a graphics context.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

inline constexpr int kBurnMapWidth = 480;
inline constexpr int kBurnMapHeight = 360;
inline constexpr int kBurnMapCells = kBurnMapWidth * kBurnMapHeight;

// A fraction in [0, 1) from the generator: (next >> 8) * 2^-24.
float burn_random_fraction(std::mt19937& generator);

// 172 800 values 0..1, row-major; the six grids drawn from `generator`.
std::vector<float> build_burn_values(std::mt19937& generator);

// The texture's pixels (RGBA): V = round(value * 65535), red V >> 8, green
// V & 255, blue 0, alpha 255.
std::vector<std::uint8_t> encode_burn_map(const std::vector<float>& values);
// What the shaders read back from one pixel: (red * 65280 + green * 255) /
// 65535 with red and green as fractions 0..1.
float decode_burn_pixel(std::uint8_t red, std::uint8_t green);

// One octave of the same noise, for comparing the builder's cost.
float burn_noise_one_octave(const std::vector<float>& grid, int n, float x, float y);
