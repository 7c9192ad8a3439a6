// The particle cloud the server lays over an area of the map: where it
// lies, how big it is, when it starts and how long it lasts. Drawing it
// belongs to the particle pass.
#pragma once

#include <cstdint>

class AreaParticles {
 public:
  static constexpr std::uint8_t kEndMode = 2;

  static AreaParticles& instance();

  // Centre and size in map pixels; mode 2 ends the cloud.
  void set(std::uint8_t mode, int centre_x, int centre_y, int width, int height,
           std::uint32_t delay_ms, std::uint32_t duration_ms);
  // Back to no cloud at all.
  void clear() { *this = AreaParticles(); }

  bool active = false;
  std::uint8_t mode = 0;
  int centre_x = 0;
  int centre_y = 0;
  int width = 0;
  int height = 0;
  std::uint32_t delay_ms = 0;
  std::uint32_t duration_ms = 0;

 private:
  AreaParticles() = default;
};
