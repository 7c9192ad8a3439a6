/*
 * Times the enter-game veil with one process-wide record. Starting it resets the record, the
 * second stage marks it, and the per-frame check both decides whether time is up and switches it
 * off. Times are unsigned milliseconds, so differences stay right when the counter wraps.
 */
#include "client/ui/enter_game_veil.h"

EnterGameVeil& enter_game_veil() {
  static EnterGameVeil veil;
  return veil;
}

void start_enter_game_veil(std::uint32_t now_ms, std::int32_t remembered_mount) {
  EnterGameVeil& veil = enter_game_veil();
  veil = EnterGameVeil{};
  veil.active = true;
  veil.start_ms = now_ms;
  veil.remembered_mount = remembered_mount;
}

void start_enter_game_veil_second_stage(std::uint32_t now_ms) {
  EnterGameVeil& veil = enter_game_veil();
  if (!veil.active) return;
  veil.second_stage = true;
  veil.second_stage_ms = now_ms;
}

bool end_enter_game_veil_when_due(std::uint32_t now_ms) {
  EnterGameVeil& veil = enter_game_veil();
  if (!veil.active) return false;
  bool due = false;
  if (!veil.second_stage) {
    due = now_ms - veil.start_ms >= kVeilMaxMs;
  } else {
    if (!veil.second_stage_checked) {
      // The 420 ms run from the first check that sees the second stage, so a late check does not
      // shorten them.
      veil.second_stage_checked = true;
      veil.second_stage_check_ms = now_ms;
    }
    // A mounted character gets a moment for its mount to appear in the world.
    if (veil.remembered_mount != 0 && now_ms - veil.second_stage_ms < kVeilMountGraceMs) {
      // With a mount, stage two at 1000 ms and first checked at 1010 ends from 2200 on; without
      // one, from 1430.
      due = now_ms - veil.start_ms >= kVeilMaxMs;
    } else {
      due = now_ms - veil.second_stage_check_ms >= kVeilSecondStageMs;
    }
  }
  if (due) veil.active = false;
  return veil.active;
}

bool enter_game_veil_hides_screen(std::uint32_t now_ms, bool scene_transition_active) {
  // During a scene transition the time check is skipped too, so this call cannot end the veil.
  if (!enter_game_veil().active || scene_transition_active) return false;
  return end_enter_game_veil_when_due(now_ms);
}
