#include "client/media/death_replay_recorder.h"

DeathReplayRecorder& DeathReplayRecorder::instance() {
  static DeathReplayRecorder recorder;
  return recorder;
}

void DeathReplayRecorder::open_viewer(CGame*) {
  // Without a clip there is nothing to show.
}
