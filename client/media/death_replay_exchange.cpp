// The kill-replay exchange: kill clips cut from the ring for the server's
// upload requests, and the killer's camera fetched for the viewer.
#include "client/media/death_replay_recorder.h"

void DeathReplayRecorder::on_replay_notice(std::uint8_t, const std::string&, const std::string&,
                                           const std::string&) {}

void DeathReplayRecorder::poll_enemy_camera(CGame&) {}

void DeathReplayRecorder::set_replay_service(ReplayService) {}

void DeathReplayRecorder::update_kill_clips(std::uint32_t) {}

void DeathReplayRecorder::request_enemy_camera(CGame&) {}

void DeathReplayRecorder::reset_enemy_camera() {
  enemy_state_ = EnemyCamState::none;
  enemy_clip_.reset();
  show_enemy_ = false;
  unavailable_until_ms_ = 0;
}

void DeathReplayRecorder::stop_exchange_workers() {}
