// The kill-replay exchange: kill clips cut from the ring for the server's
// upload requests, and the killer's camera fetched for the viewer. The id and
// token of a replay stay in memory only; they never reach a log line.
#include <algorithm>
#include <array>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/media/kill_replay_net.h"
#include "client/net/messages.h"
#include "client/world/player/player_record.h"

using qm::client::timed_jpeg;
using qm::client::death_replay::clip;
using qm::shared::net::kCommonCommandSize;

namespace {

// When a cap on kills or clips is exceeded the oldest goes; a full upload queue refuses the
// newcomer instead.
constexpr std::size_t kMaxPendingKills = 3;
constexpr std::size_t kMaxKillClips = 3;
constexpr std::size_t kMaxWaitingUploads = 3;
constexpr std::int32_t kKillClipLifeMs = 60000;
// A kill is cut once the second after it is in the ring.
constexpr std::int32_t kKillSettleMs = 1000;
// A kill at 20000 ms keeps the pictures from 12000 to 21000.
constexpr std::int32_t kKillClipBeforeMs = 8000;
constexpr std::int32_t kKillClipAfterMs = 1000;
constexpr std::int32_t kEnemyAnswerWaitMs = 8000;
constexpr std::uint32_t kUnavailableShownMs = 4000;
constexpr std::uint16_t kEnemyCameraCommand = 3876;
constexpr std::uint8_t kUploadRequest = 1;
constexpr std::uint8_t kEnemyReady = 2;
constexpr std::uint8_t kEnemyUnavailable = 3;
constexpr std::uint8_t kKilledPlayer = 4;
// download_result_ uses 0 for "nothing to collect", so neither result may be 0.
constexpr std::uint8_t kResultReady = 1;
constexpr std::uint8_t kResultFailed = 2;

// Cut to 32 bits, the clock wraps after about 49.7 days; times taken from it are compared through
// since().
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Differences on the wrapping 32-bit clock.
std::int32_t since(std::uint32_t now, std::uint32_t then) { return static_cast<std::int32_t>(now - then); }

// Changes only A to Z, whatever the locale; bytes of accented letters must match exactly.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// The default functions, each passing straight on to the network calls. set_replay_service fills
// gaps from them, and replay_service uses them when nothing was set.
DeathReplayRecorder::ReplayService service_client() {
  namespace net = qm::client::kill_replay_net;
  DeathReplayRecorder::ReplayService s;
  s.upload = [](const std::string& id, const std::string& token, const std::vector<timed_jpeg>& frames,
                std::uint32_t death_ms) { return net::upload(id, token, frames, death_ms); };
  s.report_failure = [](const std::string& id, const std::string& token) { net::report_failure(id, token); };
  s.fetch = [](const std::string& id, const std::string& token, const std::atomic<bool>& cancel,
               std::vector<timed_jpeg>& frames, std::uint32_t& death_ms) {
    return net::fetch(id, token, cancel, frames, death_ms);
  };
  s.delete_replay = [](const std::string& id, const std::string& token) { net::delete_replay(id, token); };
  return s;
}

}  // namespace

// Sorts a server notice by kind and ignores unknown ones. Network work is only queued here, for
// worker threads started on first need. The kill lists and the enemy state are used without a
// lock, here as in update_kill_clips and poll_enemy_camera, so these calls belong on one thread.
void DeathReplayRecorder::on_replay_notice(std::uint8_t kind, const std::string& id, const std::string& token,
                                           const std::string& name) {
  const std::uint32_t now = now_ms();
  if (kind == kKilledPlayer) {
    if (name.empty() || !ConfigManager::get().display.deathReplay) return;
    pending_kills_.push_back({name, now});
    while (pending_kills_.size() > kMaxPendingKills) pending_kills_.erase(pending_kills_.begin());
  } else if (kind == kUploadRequest) {
    // Starts out as having no frames: without a matching clip the job is still queued, and the
    // worker then reports the failure to the service.
    UploadJob job{id, token, {}, 0, true};
    // Newest first, so a victim killed twice gives the latest kill.
    for (auto it = kill_clips_.rbegin(); it != kill_clips_.rend(); ++it) {
      if (!same_name(it->victim, name)) continue;
      // A copy, so the clip can answer another request; the JPEG data itself is shared. Stored
      // clips have at least two frames, which the front() below relies on.
      job.frames = it->frames;
      // A clip whose first picture came after the kill puts the kill at its start.
      job.death_ms = static_cast<std::uint32_t>(std::max(0, since(it->time_ms, job.frames.front().ms)));
      job.no_frames = false;
      break;
    }
    {
      std::lock_guard<std::mutex> lock(upload_mutex_);
      // Each waiting job is a blocking call to the service later: past the
      // cap a request is dropped, whatever the service sends.
      if (upload_queue_.size() >= kMaxWaitingUploads) return;
      upload_queue_.push_back(std::move(job));
    }
    if (!upload_thread_.joinable()) upload_thread_ = std::thread([this] { upload_worker(); });
    upload_wake_.notify_one();
  } else if (kind == kEnemyReady) {
    // Takes one answer per request: a repeated one, or one that comes after the wait has run out,
    // changes nothing.
    if (enemy_state_ != EnemyCamState::requested) return;
    enemy_state_ = EnemyCamState::fetching;
    enemy_id_ = id;
    enemy_token_ = token;
    if (!name.empty()) enemy_killer_ = name;
    // Each download gets its own flag, so cancelling an old one can't end a new one. The job
    // shares it, which keeps it alive after reset_enemy_camera lets go of it.
    enemy_cancel_ = std::make_shared<std::atomic<bool>>(false);
    {
      std::lock_guard<std::mutex> lock(download_mutex_);
      download_queue_.push_back({id, token, download_generation_, enemy_cancel_});
    }
    if (!download_thread_.joinable()) download_thread_ = std::thread([this] { download_worker(); });
    download_wake_.notify_one();
  } else if (kind == kEnemyUnavailable) {
    // Also ends a fetch already running as far as the viewer is concerned: poll_enemy_camera drops
    // a result that arrives in any state but fetching.
    if (enemy_state_ != EnemyCamState::requested && enemy_state_ != EnemyCamState::fetching) return;
    enemy_state_ = EnemyCamState::unavailable;
    unavailable_until_ms_ = now + kUnavailableShownMs;
  }
}

// Drops clips past their minute, then cuts the kills that have settled. capture_frame calls it
// even after its own capture has stopped.
void DeathReplayRecorder::update_kill_clips(std::uint32_t now) {
  while (!kill_clips_.empty() && since(now, kill_clips_.front().time_ms) > kKillClipLifeMs) {
    kill_clips_.pop_front();
  }
  for (auto it = pending_kills_.begin(); it != pending_kills_.end();) {
    if (since(now, it->time_ms) < kKillSettleMs) {
      ++it;
      continue;
    }
    std::vector<timed_jpeg> frames;
    {
      // The encoder thread appends to the ring under this same lock.
      std::lock_guard<std::mutex> lock(capture_mutex_);
      for (const timed_jpeg& frame : ring_) {
        const std::int32_t at = since(frame.ms, it->time_ms);
        if (at >= -kKillClipBeforeMs && at <= kKillClipAfterMs) frames.push_back(frame);
      }
    }
    // A kill with fewer than two pictures leaves no clip, so a later upload request for it is
    // answered with a failure. It leaves the pending list either way.
    if (frames.size() >= 2) {
      kill_clips_.push_back({it->victim, it->time_ms, std::move(frames)});
      while (kill_clips_.size() > kMaxKillClips) kill_clips_.pop_front();
    }
    it = pending_kills_.erase(it);
  }
}

// Sends one job at a time. The stop flag is looked at before the queue, so jobs still waiting at
// shutdown are abandoned.
void DeathReplayRecorder::upload_worker() {
  for (;;) {
    UploadJob job;
    {
      std::unique_lock<std::mutex> lock(upload_mutex_);
      upload_wake_.wait(lock, [this] { return upload_stop_ || !upload_queue_.empty(); });
      if (upload_stop_) return;
      job = std::move(upload_queue_.front());
      upload_queue_.pop_front();
    }
    // Fetched anew for each job: a replaced service takes effect from the next one, while the old
    // stays alive until the call using it returns.
    const std::shared_ptr<const ReplayService> service = replay_service();
    if (job.no_frames || job.frames.size() < 2) {
      service->report_failure(job.id, job.token);
    } else {
      // Called without upload_mutex_, as it may block for long and on_replay_notice needs that
      // lock to queue.
      service->upload(job.id, job.token, job.frames, job.death_ms);
    }
  }
}

// Serves two queues on one thread, withdrawals before downloads. Network calls run without the
// lock; it is taken again only to store a result.
void DeathReplayRecorder::download_worker() {
  for (;;) {
    DownloadJob job;
    WithdrawJob withdraw;
    bool withdrawing = false;
    {
      std::unique_lock<std::mutex> lock(download_mutex_);
      download_wake_.wait(lock, [this] {
        return download_stop_ || !download_queue_.empty() || !withdraw_queue_.empty();
      });
      if (download_stop_) return;
      if (!withdraw_queue_.empty()) {
        withdraw = std::move(withdraw_queue_.front());
        withdraw_queue_.pop_front();
        withdrawing = true;
      } else {
        job = std::move(download_queue_.front());
        download_queue_.pop_front();
      }
    }
    const std::shared_ptr<const ReplayService> service = replay_service();
    if (withdrawing) {
      service->delete_replay(withdraw.id, withdraw.token);
      continue;
    }
    std::vector<timed_jpeg> frames;
    std::uint32_t death_ms = 0;
    const int result = service->fetch(job.id, job.token, *job.cancel, frames, death_ms);

    std::lock_guard<std::mutex> lock(download_mutex_);
    // A reset during the fetch has raised the generation: a job of generation 3 finds 4 here and
    // its frames are dropped. A cancelled fetch leaves no result either.
    if (download_generation_ != job.generation || result == qm::client::kill_replay_net::fetch_cancelled) {
      continue;
    }
    if (result == qm::client::kill_replay_net::fetch_ready) {
      result_frames_ = std::move(frames);
      result_death_ms_ = death_ms;
      // Stays set after the result is collected, until a reset reads it to decide whether the
      // replay must still be withdrawn.
      download_complete_ = true;
      download_result_ = kResultReady;
    } else {
      download_result_ = kResultFailed;
    }
  }
}

// Moves the request along: it gives up when the server doesn't answer in time, and turns a
// finished download into the enemy clip. The result is taken out under the lock first, so building
// the clip doesn't hold up the worker.
void DeathReplayRecorder::poll_enemy_camera(CGame& game) {
  const std::uint32_t now = now_ms();
  std::uint8_t result = 0;
  std::vector<timed_jpeg> frames;
  std::uint32_t reported_death_ms = 0;
  {
    std::lock_guard<std::mutex> lock(download_mutex_);
    if (download_result_ != 0) {
      result = download_result_;
      frames = std::move(result_frames_);
      // A moved-from vector has no guaranteed content, so it is emptied explicitly.
      result_frames_.clear();
      reported_death_ms = result_death_ms_;
      download_result_ = 0;
    }
  }

  if (enemy_state_ == EnemyCamState::requested) {
    if (since(now, enemy_request_ms_) > kEnemyAnswerWaitMs) {
      enemy_state_ = EnemyCamState::unavailable;
      unavailable_until_ms_ = now + kUnavailableShownMs;
    }
    return;
  }
  if (enemy_state_ != EnemyCamState::fetching || result == 0) return;
  // A download with fewer than two frames can't be played and counts as failed.
  if (result == kResultFailed || frames.size() < 2) {
    enemy_state_ = EnemyCamState::unavailable;
    unavailable_until_ms_ = now + kUnavailableShownMs;
    return;
  }

  auto made = std::make_shared<clip>();
  made->id = clip_counter_++;
  made->enemy = true;
  made->frames = std::move(frames);
  // Reads the last time as the length, so fetched frames are expected to count from zero.
  made->duration_ms = made->frames.back().ms;
  // Keeps the reported death within the clip, whatever number came with it.
  made->death_ms = std::min(made->duration_ms, reported_death_ms);
  if (own_clip_) {
    // The own hits on the killer's timeline, lined up at the moment of death.
    for (const qm::client::death_replay::HitMark& hit : own_clip_->hits) {
      // With the own death at 6000, a hit at 5500 and the killer's death mark at 8000, the hit
      // lands at 7500. Signed 64-bit sums let an earlier hit come out negative, and it is then
      // left out.
      const std::int64_t at = std::int64_t{made->death_ms} + hit.time_ms - std::int64_t{own_clip_->death_ms};
      if (at >= 0 && at <= made->duration_ms) made->hits.push_back({static_cast<std::uint32_t>(at), hit.damage});
    }
  }
  fill_clip_info(game, *made);
  // After fill_clip_info, which would otherwise overwrite it with the recap's name.
  if (!enemy_killer_.empty()) made->killer_name = enemy_killer_;
  enemy_clip_ = std::move(made);
  enemy_state_ = EnemyCamState::ready;
  // A viewer already open switches to the killer's camera and plays it from the start.
  if (viewer_open_) {
    show_enemy_ = true;
    view_t_ = 0;
    view_playing_ = true;
    view_open_ms_ = now;
  }
}

// Empty functions are filled from the defaults, so the workers can call each one unchecked. The
// set is swapped as a whole and never altered in place, as a worker may still be using the
// previous one.
void DeathReplayRecorder::set_replay_service(ReplayService service) {
  const ReplayService fallback = service_client();
  if (!service.upload) service.upload = fallback.upload;
  if (!service.report_failure) service.report_failure = fallback.report_failure;
  if (!service.fetch) service.fetch = fallback.fetch;
  if (!service.delete_replay) service.delete_replay = fallback.delete_replay;
  auto shared = std::make_shared<const ReplayService>(std::move(service));
  std::lock_guard<std::mutex> lock(service_mutex_);
  service_ = std::move(shared);
}

// Builds the default set on first use. The returned pointer keeps the set alive after the lock is
// released.
std::shared_ptr<const DeathReplayRecorder::ReplayService> DeathReplayRecorder::replay_service() const {
  std::lock_guard<std::mutex> lock(service_mutex_);
  if (!service_) service_ = std::make_shared<const ReplayService>(service_client());
  return service_;
}

// Asks once per death: only the state none lets it through, and reset_enemy_camera brings that
// back.
void DeathReplayRecorder::request_enemy_camera(CGame& game) {
  if (enemy_state_ != EnemyCamState::none || game.player == nullptr) return;
  // The recap as the death screen holds it, read the way the clip reads it.
  clip recap;
  fill_clip_info(game, recap);
  // Without a named player as the killer there is no camera to ask for, and the state stays none.
  if (!recap.killed_by_player || recap.killer_name.empty()) return;
  const std::uint32_t now = now_ms();
  enemy_killer_ = recap.killer_name;
  // Set before the message goes out, since on_replay_notice accepts an answer only in this state.
  enemy_state_ = EnemyCamState::requested;
  enemy_request_ms_ = now;
  std::array<std::uint8_t, kCommonCommandSize> message{};
  make_common_command(message.data(), kEnemyCameraCommand, game.player->x, game.player->y, 0, now);
  game.send_message(message.data(), message.size());
}

// Ends whatever the last death started. The generation moves on before the cancel flag is raised,
// so a fetch that finishes in between is dropped as well.
void DeathReplayRecorder::reset_enemy_camera() {
  bool completed = false;
  {
    std::lock_guard<std::mutex> lock(download_mutex_);
    ++download_generation_;
    download_result_ = 0;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<timed_jpeg>().swap(result_frames_);
    completed = download_complete_;
    download_complete_ = false;
  }
  if (enemy_cancel_) enemy_cancel_->exchange(true);
  // Only a replay announced but not fully fetched is withdrawn, under the id and token that are
  // cleared further down.
  if (enemy_state_ == EnemyCamState::fetching && !completed && !enemy_id_.empty()) {
    {
      std::lock_guard<std::mutex> lock(download_mutex_);
      withdraw_queue_.push_back({enemy_id_, enemy_token_});
    }
    if (!download_thread_.joinable()) download_thread_ = std::thread([this] { download_worker(); });
    download_wake_.notify_one();
  }
  enemy_state_ = EnemyCamState::none;
  enemy_id_.clear();
  enemy_token_.clear();
  enemy_killer_.clear();
  enemy_cancel_.reset();
  enemy_clip_.reset();
  show_enemy_ = false;
  unavailable_until_ms_ = 0;
}

// The stop flags change under the mutex their worker waits with; otherwise a worker about to sleep
// could miss the wake-up and the join would hang. For the same reason the caller must hold neither
// mutex.
void DeathReplayRecorder::stop_exchange_workers() {
  {
    std::lock_guard<std::mutex> lock(upload_mutex_);
    upload_stop_ = true;
  }
  upload_wake_.notify_all();
  // A fetch in progress ends at its next look at the flag.
  if (enemy_cancel_) enemy_cancel_->store(true);
  {
    std::lock_guard<std::mutex> lock(download_mutex_);
    download_stop_ = true;
  }
  download_wake_.notify_all();
  // An upload under way has no cancel flag, so this waits until its call returns.
  if (upload_thread_.joinable()) upload_thread_.join();
  if (download_thread_.joinable()) download_thread_.join();
}

// The threads are joined first, so nothing runs while the queues are emptied. Clearing the stop
// flags lets the next notice start new workers.
void DeathReplayRecorder::restore_exchange_start_state() {
  stop_exchange_workers();
  {
    std::lock_guard<std::mutex> lock(upload_mutex_);
    upload_queue_.clear();
    upload_stop_ = false;
  }
  {
    std::lock_guard<std::mutex> lock(download_mutex_);
    download_queue_.clear();
    withdraw_queue_.clear();
    download_stop_ = false;
    // Can go back to 0 because no job with an older number is left to be mistaken for a current
    // one.
    download_generation_ = 0;
    download_result_ = 0;
    result_frames_.clear();
    download_complete_ = false;
  }
  pending_kills_.clear();
  kill_clips_.clear();
  enemy_request_ms_ = 0;
  std::lock_guard<std::mutex> lock(service_mutex_);
  // The next replay_service call builds the default set again.
  service_.reset();
}
