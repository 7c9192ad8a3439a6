// The in-world particle renderer's switch between the flat sprite effects and
// its own 3D particles; while it is on, it takes over the small ground
// emitters that would otherwise be drawn as sprites.
#pragma once

class ParticleRenderer {
 public:
  // Off until the 3D particles exist.
  static bool mode_3d();
  static void set_mode_3d(bool on);
};
