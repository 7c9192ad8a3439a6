/*
 * Brackets a section timer with glFinish calls; with the overlay flag off, timer_ stays empty and
 * stop returns at once.
 */
#include "client/map3d/render/gpu_zone.h"

#include <SFML/OpenGL.hpp>

#include "client/core/perf_overlay.h"

namespace map3d {

void gpu_zone::start(int section) {
  stop();
  if (!performance_overlay_flag()) return;
  glFinish();
  timer_ = frame_section_timer_begin(section);
}

void gpu_zone::stop() {
  if (!timer_) return;
  glFinish();
  frame_section_timer_end(*timer_);
  timer_.reset();
}

}  // namespace map3d
