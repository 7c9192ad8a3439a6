// The recorder of the seconds before the player's death: while the player is
// alive it reads the game scene back (at most every 33 ms), compresses each
// picture to JPEG on a worker thread and keeps about nine seconds of them with
// the damage taken; once the player is dead it freezes them into a clip.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/media/death_replay_clip.h"
#include "client/media/timed_jpeg.h"

class CGame;

namespace sf {
class Image;
}

namespace qm::client {
class VideoRecorder;
}

class DeathReplayRecorder {
 public:
  static DeathReplayRecorder& instance();
  ~DeathReplayRecorder();
  DeathReplayRecorder(const DeathReplayRecorder&) = delete;
  DeathReplayRecorder& operator=(const DeathReplayRecorder&) = delete;

  // Once per rendered frame of the game screen, after the world and before the
  // interface, so pictures hold the world alone.
  void capture_frame(CGame& game);
  // The frame in which the death screen opens; a second death before the
  // next reset keeps the first moment.
  void mark_death();
  // The player is alive again or the game screen is left: start over.
  void reset();
  // True when the own clip exists or could be built just now.
  bool build_clip();
  // Replays are switched on and a clip of the last death exists.
  bool can_open();
  bool is_viewer_open() const { return viewer_open_; }
  // The map and killer of a clip, filled once.
  void fill_clip_info(CGame& game, qm::client::death_replay::clip& clip);

  std::shared_ptr<qm::client::death_replay::clip> own_clip() const { return own_clip_; }
  // A copy of the ring, oldest first; the pictures are shared.
  std::vector<qm::client::timed_jpeg> ring_frames() const;
  // No picture waits for or sits in the encoder.
  bool encoder_idle() const;
  // Tests: runs on the encoder thread with each picture it takes, before
  // encoding it; empty for none.
  void set_encode_hook(std::function<void()> hook);
  // Tests: back to the start-up state (a reset, the clip counter at 1).
  static void restore_start_state();

  // ---- the kill-replay exchange (death_replay_exchange.cpp)
  enum class EnemyCamState : std::int32_t { none = 0, requested = 1, fetching = 2, ready = 3, unavailable = 4 };
  // The kill-replay notice: kind 1 upload request, 2 enemy replay ready,
  // 3 unavailable, 4 this player killed `name`.
  void on_replay_notice(std::uint8_t kind, const std::string& id, const std::string& token,
                        const std::string& name);
  // Once per rendered frame: takes the download's result into the enemy clip.
  void poll_enemy_camera(CGame& game);
  EnemyCamState enemy_cam_state() const { return enemy_state_; }
  std::shared_ptr<qm::client::death_replay::clip> enemy_clip() const { return enemy_clip_; }
  std::uint32_t enemy_unavailable_until() const { return unavailable_until_ms_; }
  // What the workers call to reach the kill-replay service; tests replace
  // it. The default is the service client.
  struct ReplayService {
    std::function<bool(const std::string&, const std::string&, const std::vector<qm::client::timed_jpeg>&,
                       std::uint32_t)>
        upload;
    std::function<void(const std::string&, const std::string&)> report_failure;
    std::function<int(const std::string&, const std::string&, const std::atomic<bool>&,
                      std::vector<qm::client::timed_jpeg>&, std::uint32_t&)>
        fetch;
    std::function<void(const std::string&, const std::string&)> delete_replay;
  };
  void set_replay_service(ReplayService service);

  // ---- the viewer (death_replay_viewer.cpp, death_replay_draw.cpp)
  void open_viewer(CGame* game);
  // The viewer's keys (virtual-key codes); every key is taken while it is
  // open with a clip, none while it is closed.
  bool on_key(int key);
  // The last drawing step of the game screen's frame.
  void update_viewer(CGame& game);
  void draw_replay(CGame& game, const qm::client::death_replay::clip& clip, float t, std::uint32_t now,
                   float opening, const std::string& status, const std::string& save_label, bool busy,
                   bool has_enemy);
  // The decoded picture of a frame (two cached); null when it does not decode.
  const sf::Image* frame_image(const qm::client::death_replay::clip& clip, int index);
  void seek(float t);
  static float playback_speed(const qm::client::death_replay::clip& clip, float t);
  // The enemy clip while it is chosen and exists, else the own clip.
  std::shared_ptr<qm::client::death_replay::clip> current_clip() const;
  float playback_time() const { return view_t_; }
  bool playing() const { return view_playing_; }
  bool showing_enemy() const { return show_enemy_; }

  // ---- the video export (death_replay_export.cpp)
  // The first drawing step of the game screen's frame.
  void update_export(CGame& game);
  void start_export(CGame& game, std::shared_ptr<qm::client::death_replay::clip> clip);
  // Leaving the game screen: stop without a message.
  void abort_export();
  bool exporting() const { return export_recorder_ != nullptr; }

  static constexpr std::uint32_t kCaptureEveryMs = 33;
  // A read-back older than this belongs to a pause or a hitch.
  static constexpr std::uint32_t kStaleAfterMs = 132;
  static constexpr std::uint32_t kRingSpanMs = 9000;
  static constexpr std::uint32_t kAfterDeathMs = 1000;
  static constexpr std::size_t kMaxRawFrames = 3;
  static constexpr int kJpegQuality = 90;

 private:
  DeathReplayRecorder();

  void encode_worker();
  void keep_spare(std::vector<std::uint8_t> pixels);
  // ---- exchange
  void update_kill_clips(std::uint32_t now);
  // From open_viewer: asks the server for the killer's camera.
  void request_enemy_camera(CGame& game);
  // The enemy part of reset().
  void reset_enemy_camera();
  // From the destructor: stops and joins the upload and download workers.
  void stop_exchange_workers();
  // ---- viewer
  void close_viewer();
  // ---- export
  void stop_export_on_exit();

  mutable std::mutex capture_mutex_;
  std::condition_variable capture_wake_;
  std::deque<qm::client::timed_jpeg> ring_;
  std::deque<qm::client::death_replay::RawFrame> raw_queue_;
  // Pixel buffers the encoder is done with, handed to the next captures:
  // a fresh one would cost the game thread its page faults each time.
  std::vector<std::vector<std::uint8_t>> spare_pixels_;
  std::thread encoder_;
  bool encoder_stop_ = false;
  bool encoder_busy_ = false;
  std::int32_t generation_ = 0;
  std::uint32_t last_capture_ms_ = 0;
  bool capture_pending_ = false;  // the renderer's read-back was still running at the last ask
  std::uint32_t death_ms_ = 0;
  bool capture_stopped_ = false;
  std::vector<qm::client::death_replay::HitMark> hits_;
  std::int32_t previous_hp_ = -1;
  std::shared_ptr<qm::client::death_replay::clip> own_clip_;
  std::int32_t clip_counter_ = 1;
  bool viewer_open_ = false;
  std::function<void()> encode_hook_;

  // ---- exchange fields (add yours here)
  friend class DeathReplayExchangeTest;
  struct PendingKill {
    std::string victim;
    std::uint32_t time_ms = 0;
  };
  struct KillClip {
    std::string victim;
    std::uint32_t time_ms = 0;
    std::vector<qm::client::timed_jpeg> frames;
  };
  struct UploadJob {
    std::string id;
    std::string token;
    std::vector<qm::client::timed_jpeg> frames;
    std::uint32_t death_ms = 0;
    bool no_frames = true;
  };
  struct DownloadJob {
    std::string id;
    std::string token;
    std::int32_t generation = 0;
    std::shared_ptr<std::atomic<bool>> cancel;
  };
  // A replay abandoned by a reset, to be withdrawn on the service.
  struct WithdrawJob {
    std::string id;
    std::string token;
  };
  void upload_worker();
  void download_worker();
  std::shared_ptr<const ReplayService> replay_service() const;
  // The exchange's own state back to start-up; queues and clips emptied.
  void restore_exchange_start_state();

  EnemyCamState enemy_state_ = EnemyCamState::none;
  std::string enemy_id_;
  std::string enemy_token_;
  std::string enemy_killer_;
  std::shared_ptr<std::atomic<bool>> enemy_cancel_;
  std::shared_ptr<qm::client::death_replay::clip> enemy_clip_;
  bool show_enemy_ = false;
  std::uint32_t unavailable_until_ms_ = 0;
  std::uint32_t enemy_request_ms_ = 0;

  std::mutex download_mutex_;
  std::condition_variable download_wake_;
  std::deque<DownloadJob> download_queue_;
  std::deque<WithdrawJob> withdraw_queue_;
  std::thread download_thread_;
  bool download_stop_ = false;
  std::int32_t download_generation_ = 0;
  std::uint8_t download_result_ = 0;  // 0 none, 1 ready, 2 failed
  std::vector<qm::client::timed_jpeg> result_frames_;
  std::uint32_t result_death_ms_ = 0;
  bool download_complete_ = false;

  std::vector<PendingKill> pending_kills_;
  std::deque<KillClip> kill_clips_;

  std::mutex upload_mutex_;
  std::condition_variable upload_wake_;
  std::deque<UploadJob> upload_queue_;
  std::thread upload_thread_;
  bool upload_stop_ = false;

  mutable std::mutex service_mutex_;
  mutable std::shared_ptr<const ReplayService> service_;

  // ---- viewer fields (add yours here)
  float view_t_ = 0;
  bool view_playing_ = false;
  std::uint32_t view_last_tick_ms_ = 0;
  std::uint32_t view_open_ms_ = 0;
  bool save_requested_ = false;
  std::int32_t save_x_ = 0;
  std::int32_t save_y_ = 0;
  std::int32_t save_w_ = 0;
  std::int32_t save_h_ = 0;
  // Two decoded frames, so the current and the next one of a cross-fade stay
  // decoded; shared so the header needs no image type.
  struct FrameSlot {
    std::shared_ptr<sf::Image> image;
    std::int32_t clip_id = 0;
    std::int32_t index = -1;
    std::int32_t stamp = 0;
  };
  FrameSlot frame_slots_[2];
  std::int32_t frame_uses_ = 0;
  std::vector<std::uint8_t> fade_buffer_;

  // ---- export fields (add yours here)
  std::unique_ptr<qm::client::VideoRecorder> export_recorder_;
  std::shared_ptr<qm::client::death_replay::clip> export_clip_;
  std::int32_t last_requested_id_ = 0;
  float export_t_ = 0;
  double video_clock_ms_ = 0;
  std::int32_t tail_frames_ = 0;
  bool export_input_done_ = false;
  std::int32_t export_w_ = 0;
  std::int32_t export_h_ = 0;
  std::string export_path_;
  std::int32_t last_result_id_ = 0;
  bool last_result_ok_ = false;
  std::string last_result_path_;
  std::function<std::int64_t()> export_wall_clock_;

 public:
  // "save/Videos/{death|killreplay}_YYYYMMDD_HHMMSS_{name}.mp4" at the local
  // time `when` (seconds since the epoch), numbered _2 … _99 past names that
  // exist; empty when every one of them exists.
  static std::string make_video_path(const std::string& name, bool enemy, std::int64_t when);
  // Tests: the wall clock (seconds since the epoch) new videos are named
  // after; empty for the system's.
  void set_export_wall_clock(std::function<std::int64_t()> clock) { export_wall_clock_ = std::move(clock); }
  // The last export that ended: its clip (0 for none), whether it wrote its
  // file and where.
  std::int32_t last_export_clip_id() const { return last_result_id_; }
  bool last_export_ok() const { return last_result_ok_; }
  const std::string& last_export_path() const { return last_result_path_; }
  // Tests: forgets the export results and the clock.
  void restore_export_start_state();
};
