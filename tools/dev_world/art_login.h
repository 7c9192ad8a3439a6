// The front end's pictures: the bottom bar's ornaments, the form's plates and
// fields, the menu and field icons, the brazier on the login painting with
// its flame sheet and glow, the two other paintings and the logo the login
// burn grows in.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qm::dev_world {

class Canvas;

// Every front-end picture below the world folder. `scene` is the default
// painting before it is written: the brazier is painted into it.
void write_login_art(const std::filesystem::path& folder, Canvas& scene, std::uint32_t seed);

// Where the left brazier's flames rise, in the painting's pixels.
inline constexpr int kBrazierFlameX = 67;
inline constexpr int kBrazierFlameY = 557;

}  // namespace qm::dev_world
