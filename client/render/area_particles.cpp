/*
 * Keeps one shared particle cloud that set overwrites field by field, while a callback registered
 * during static initialisation puts it back to its defaults.
 */
#include "client/render/area_particles.h"

#include "client/base/static_reset.h"

AreaParticles& AreaParticles::instance() {
  static AreaParticles particles;
  return particles;
}

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { AreaParticles::instance().clear(); });
}  // namespace

void AreaParticles::set(std::uint8_t new_mode, int x, int y, int w, int h, std::uint32_t delay,
                        std::uint32_t duration) {
  mode = new_mode;
  // Mode 2 still stores its place and times; any other mode, 0 included, switches the cloud on.
  active = new_mode != kEndMode;
  centre_x = x;
  centre_y = y;
  width = w;
  height = h;
  delay_ms = delay;
  duration_ms = duration;
}
