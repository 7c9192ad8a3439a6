// The trap icons the trap wheel, window and bar draw: one picture per trap
// kind, each a dark disc with the kind's own sign in the kind's colour.
#pragma once

#include <filesystem>
#include <string>

namespace qm::dev_world {

inline constexpr int kTrapIconSize = 64;

// "sprites/interface/trap_<stem>.png" of kind 1..7; empty for any other.
std::string trap_icon_path(int kind);
void write_trap_icons(const std::filesystem::path& folder);

}  // namespace qm::dev_world
