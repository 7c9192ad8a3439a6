// The guide's control demo strips: a key cap (its sides, its face, its
// glow), a plus, a mouse with its wheel lit and glowing, the click ripple, a
// track arrow and the nine-frame swing arc, each painted at four times the
// size the demos draw it, and the translucent backdrop behind them.
#pragma once

#include <filesystem>

namespace qm::dev_world {

// Throws std::runtime_error when a file cannot be written.
void write_navi_demo_sprites(const std::filesystem::path& folder);

}  // namespace qm::dev_world
