// The four class cards' pictures of the LEVEL SET. tab: a figure dressed in
// the class's colour with its weapon, on a tinted ground.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace qm::dev_world {

inline constexpr std::array<const char*, 4> kClassPictures{
    "sprites/interface/warrior.png", "sprites/interface/mage.png", "sprites/interface/battlemage.png",
    "sprites/interface/archer.png"};
inline constexpr int kClassPictureWidth = 64;
inline constexpr int kClassPictureHeight = 80;

void write_class_pictures(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
