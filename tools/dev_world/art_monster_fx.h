// The demo Slime's monster effect file: a glowing ring over the Slime when it
// attacks or casts, a bolt thrown at its target and a burst where it lands,
// on one page picture in a colour easy to find when added to any ground.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

inline constexpr const char* kMonsterFxFile = "sprites/effects/m2fx_slime.json";
inline constexpr const char* kMonsterFxPage = "m2fx_slime.png";  // next to the file
inline constexpr std::uint8_t kMonsterFxRed = 60;
inline constexpr std::uint8_t kMonsterFxGreen = 255;
inline constexpr std::uint8_t kMonsterFxBlue = 80;
// The page: the ring (64 × 64) at the left, the bolt (24 × 24) right of it.
inline constexpr int kMonsterFxRingSize = 64;
inline constexpr int kMonsterFxBoltSize = 24;

std::string monster_fx_json();
qm::test::Bytes monster_fx_page();
void write_monster_fx_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
