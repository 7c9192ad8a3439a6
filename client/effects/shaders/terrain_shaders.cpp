#include "client/effects/shaders/terrain_shaders.h"

#include "client/base/static_reset.h"

namespace {

TerrainShaders*& installed() {
  static TerrainShaders* shaders = nullptr;
  return shaders;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { installed() = nullptr; });

}  // namespace

TerrainShaders& TerrainShaders::get() {
  static TerrainShaders none;
  return installed() != nullptr ? *installed() : none;
}

void TerrainShaders::install(TerrainShaders* shaders) { installed() = shaders; }
