// Fire Strike's high-definition effect: its record in spells_hd.json, its
// night light in spell_lights.json and its sprite pack (a beam stretched from
// the target toward the caster and a burst on the target), drawn at twice
// the screen's resolution.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/spell_service.h"

namespace qm::dev_world {

inline constexpr const char* kSpellHdFolder = "effects/spells_hd";  // below "sprites"
// The beam's colour, bright enough to find on any ground when added to it.
inline constexpr std::uint8_t kSpellHdBeamRed = 40;
inline constexpr std::uint8_t kSpellHdBeamGreen = 230;
inline constexpr std::uint8_t kSpellHdBeamBlue = 255;

std::string spell_hd_json();
std::string spell_lights_json();
// The plain pack, before it is enciphered.
qm::test::Bytes spell_hd_archive();
// Writes the two files and sprites/effects/spells_hd/s010.vrn under the key in force.
void write_spell_hd_art(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
