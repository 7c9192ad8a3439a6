// The client runs only when the Launcher started it, and takes three switches
// from its command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qm::client {

inline constexpr char kGateCaption[] = "Quellmark Oathmere";
inline constexpr char kGateText[] =
    "Debes iniciar el juego desde el Launcher (Launcher.exe).\n\nYou must start the game through the Launcher.";

// True when QMVRN_LAUNCH holds exactly the start token.
bool check_start_gate();

// The value after the first occurrence of `name` in `command_line`, ending at
// NUL, tab or space and cut to `max_length`; nothing when absent or empty.
std::optional<std::string> read_switch(std::string_view command_line, std::string_view name,
                                       std::size_t max_length);

struct LaunchSwitches {
  std::optional<std::string> enter_map;     // --enter-map=, 23 characters
  std::optional<std::string> spectate_map;  // --spectate-map=, 23 characters
  std::optional<std::string> server;        // --server=, 31 characters
};

LaunchSwitches read_launch_switches(std::string_view command_line);

}  // namespace qm::client
