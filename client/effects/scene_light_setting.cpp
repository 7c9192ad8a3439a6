/*
 * Holds the one shared scene light setting, which callers read and write through the returned
 * reference until a reset restores its defaults.
 */
#include "client/effects/scene_light_setting.h"

#include "client/base/static_reset.h"

SceneLightSetting& scene_light_setting() {
  static SceneLightSetting setting;
  return setting;
}

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { scene_light_setting() = SceneLightSetting{}; });
}  // namespace
