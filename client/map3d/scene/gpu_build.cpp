// Which GL build the load step uses: the renderer's own, unless a test
// stood one in.
#include "client/map3d/scene/gpu_build.h"

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_build.h"

namespace map3d {

namespace {

gpu_build*& stood_in() {
  static gpu_build* build = nullptr;
  return build;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { stood_in() = nullptr; });

}  // namespace

gpu_build& gpu() {
  static gl_build own;
  return stood_in() != nullptr ? *stood_in() : own;
}

void set_gpu_build(gpu_build* build) { stood_in() = build; }

}  // namespace map3d
