// Saving a death replay as a video: the replay drawn again frame by frame
// off screen and handed to the recorder.
#include "client/media/death_replay_recorder.h"

#include "client/media/video_recorder.h"

void DeathReplayRecorder::update_export(CGame&) {}

void DeathReplayRecorder::start_export(CGame&, std::shared_ptr<qm::client::death_replay::clip>) {}

void DeathReplayRecorder::abort_export() {
  if (export_recorder_ != nullptr) export_recorder_->abort();
  export_recorder_.reset();
}

void DeathReplayRecorder::stop_export_on_exit() { abort_export(); }
