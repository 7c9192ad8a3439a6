/*
 * Holds one shared factor that guards multiply and later put back, so they must end in reverse
 * order; nested guards of 0.5 give 0.25.
 */
#include "client/render/text/text_scale.h"

#include "client/base/static_reset.h"

namespace qm::shared::text {
namespace {

float& current() {
  static float value = 1.0f;
  return value;
}

[[maybe_unused]] const bool kReset = register_static_reset([] { current() = 1.0f; });

}  // namespace

float text_scale() { return current(); }

TextScaleGuard::TextScaleGuard(float factor) : saved_(current()) { current() = saved_ * factor; }

TextScaleGuard::~TextScaleGuard() { current() = saved_; }

}  // namespace qm::shared::text
