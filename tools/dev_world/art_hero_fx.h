// The hero aura's sprite archive: two burst sheets and the particle atlas
// (eleven frames: flame grids, flicker grids, sparks, glows and smoke).
#pragma once

#include <cstdint>
#include <filesystem>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kHeroFxArchive = "effects/hero_fx.vrn";  // below "sprites"

// The plain archive, before it is enciphered.
qm::test::Bytes hero_fx_archive();
// Writes sprites/effects/hero_fx.vrn under the key in force.
void write_hero_fx_art(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
