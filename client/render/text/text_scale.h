// The process-wide factor every text drawn over the world is scaled by (the
// damage numbers shrink with the 3D camera). Changed only through the guard,
// so an early return cannot leave the world's texts scaled.
#pragma once

namespace qm::shared::text {

// 1 unless a TextScaleGuard is alive.
float text_scale();

class TextScaleGuard {
 public:
  // Multiplies the current factor by `factor` until the guard ends.
  explicit TextScaleGuard(float factor);
  ~TextScaleGuard();
  TextScaleGuard(const TextScaleGuard&) = delete;
  TextScaleGuard& operator=(const TextScaleGuard&) = delete;

 private:
  float saved_;
};

}  // namespace qm::shared::text
