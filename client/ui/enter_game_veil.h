// The veil the character-selection screen draws from "enter game" until the
// world is shown: started by the screen, given its second stage when the world
// data arrives, ended by the mode manager's render once its time is up.
#pragma once

#include <cstdint>

struct EnterGameVeil {
  bool active = false;
  bool second_stage = false;
  std::uint32_t second_stage_ms = 0;
  std::uint32_t start_ms = 0;
  // When the end check first saw the second stage; unset until then.
  bool second_stage_checked = false;
  std::uint32_t second_stage_check_ms = 0;
  // The chosen character's mount, 0 when it has none.
  std::int32_t remembered_mount = 0;
};

inline constexpr std::uint32_t kVeilMaxMs = 6000;
inline constexpr std::uint32_t kVeilMountGraceMs = 1200;
inline constexpr std::uint32_t kVeilSecondStageMs = 420;

EnterGameVeil& enter_game_veil();

void start_enter_game_veil(std::uint32_t now_ms, std::int32_t remembered_mount);
void start_enter_game_veil_second_stage(std::uint32_t now_ms);
// Ends the veil when its time is up; true while it stays on.
bool end_enter_game_veil_when_due(std::uint32_t now_ms);
// True while a screen under the veil must draw nothing: the veil is on and
// the login scene is not running its own transition.
bool enter_game_veil_hides_screen(std::uint32_t now_ms, bool scene_transition_active);
