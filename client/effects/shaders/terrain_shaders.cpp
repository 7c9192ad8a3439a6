/*
 * Keeps one unowned pointer to replacement ground shaders; get() falls back to the animated
 * terrain while it is null, and a registered static reset clears it.
 */
#include "client/effects/shaders/terrain_shaders.h"

#include "client/base/static_reset.h"
#include "client/effects/shaders/animated_terrain.h"

namespace {

TerrainShaders*& installed() {
  static TerrainShaders* shaders = nullptr;
  return shaders;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { installed() = nullptr; });

}  // namespace

TerrainShaders& TerrainShaders::get() {
  return installed() != nullptr ? *installed() : animated_terrain_shaders();
}

void TerrainShaders::install(TerrainShaders* shaders) { installed() = shaders; }
