// The game's side of dying: the restart countdown the death screen and the
// status prompt start, and the modes under which a player at 0 HP is not
// taken for dead.
#pragma once

#include <cstdint>

struct RestartState {
  // Seconds left before the restart request goes out; -1 while none was asked for.
  std::int32_t restart_countdown = -1;
  // Game clock of the countdown's last step.
  std::uint32_t restart_countdown_ms = 0;
  // The three view modes: 3D view, spectator and free camera.
  std::uint8_t view_mode_3d = 0;
  std::uint8_t view_mode_spectator = 0;
  std::uint8_t view_mode_free_camera = 0;
  // The team event, which like Last Blood keeps deaths to itself.
  std::uint8_t team_event = 0;

  void start_restart_countdown(std::uint32_t now_ms) {
    restart_countdown = 5;
    restart_countdown_ms = now_ms;
  }
  bool restart_requested() const { return restart_countdown >= 0; }
  bool in_view_mode() const {
    return view_mode_3d != 0 || view_mode_spectator != 0 || view_mode_free_camera != 0;
  }
};
