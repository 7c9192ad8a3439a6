// The recorder of the seconds before the player's death and its viewer. No
// clip is recorded yet, so there is never a replay to open.
#pragma once

class CGame;

class DeathReplayRecorder {
 public:
  static DeathReplayRecorder& instance();

  // True when replays are switched on and a clip of the last death exists.
  bool can_open() const { return false; }
  void open_viewer(CGame* game);
  // The viewer's keys; never taken while no viewer can open.
  bool handle_key(int) { return false; }
  // Never open yet: there is no clip to show.
  bool viewer_open() const { return false; }
  // The player died: the clip ends here.
  void mark_death() {}
  // The player is alive again: the clip is dropped.
  void reset() {}

 private:
  DeathReplayRecorder() = default;
};
