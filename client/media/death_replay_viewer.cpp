// The death replay viewer: playback of the current clip, its keys and clicks.
#include "client/media/death_replay_recorder.h"

#include <algorithm>

void DeathReplayRecorder::open_viewer(CGame*) {}

bool DeathReplayRecorder::on_key(int) { return viewer_open_ && current_clip() != nullptr; }

void DeathReplayRecorder::update_viewer(CGame&) {}

void DeathReplayRecorder::seek(float t) {
  const std::shared_ptr<qm::client::death_replay::clip> clip = current_clip();
  if (clip == nullptr) return;
  view_t_ = std::clamp(t, 0.0f, static_cast<float>(clip->duration_ms));
}

float DeathReplayRecorder::playback_speed(const qm::client::death_replay::clip& clip, float t) {
  const float death = static_cast<float>(clip.death_ms);
  return t >= death - 1000.0f && t < death ? 0.5f : 1.0f;
}

std::shared_ptr<qm::client::death_replay::clip> DeathReplayRecorder::current_clip() const {
  return show_enemy_ && enemy_clip_ != nullptr ? enemy_clip_ : own_clip_;
}

void DeathReplayRecorder::close_viewer() { viewer_open_ = false; }
