// Scoped changes of process-wide drawing values that character drawing makes:
// each puts the old value back on every way out.
#pragma once

#include "client/assets/hd_rects.h"
#include "client/core/frame_sections.h"

// The sprite sub-frame phase that HD sheets pick their in-between frames by.
class SubframePhaseGuard {
 public:
  explicit SubframePhaseGuard(float phase) : saved_(qm::shared::sprite::hd_subframe_phase) {
    qm::shared::sprite::hd_subframe_phase = phase;
  }
  ~SubframePhaseGuard() { qm::shared::sprite::hd_subframe_phase = saved_; }
  SubframePhaseGuard(const SubframePhaseGuard&) = delete;
  SubframePhaseGuard& operator=(const SubframePhaseGuard&) = delete;

 private:
  float saved_;
};
