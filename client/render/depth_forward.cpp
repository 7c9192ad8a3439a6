/*
 * Keeps one shared float in a function-local static and registers a callback that sets it back to
 * 0 on reset.
 */
#include "client/render/depth_forward.h"

#include "client/base/static_reset.h"

namespace qm::shared::render {
namespace {

float& current() {
  static float value = 0.0f;
  return value;
}

[[maybe_unused]] const bool kReset = register_static_reset([] { current() = 0.0f; });

}  // namespace

float depth_forward() { return current(); }

void set_depth_forward(float value) { current() = value; }

}  // namespace qm::shared::render
