// The picture behind the login, account and loading screens: the demo map
// around the place characters enter, drawn with the world's own art, dimmed
// where the forms stand.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qm::dev_world {

// Where the client reads it, below the world folder.
inline constexpr const char* kLoginBackground = "sprites/login/background_login.png";
inline constexpr int kLoginBackgroundWidth = 800;
inline constexpr int kLoginBackgroundHeight = 600;

void write_login_background(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
