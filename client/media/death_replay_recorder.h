// The recorder of the seconds before the player's death: while the player is
// alive it reads the game scene back (at most every 33 ms), compresses each
// picture to JPEG on a worker thread and keeps about nine seconds of them with
// the damage taken; once the player is dead it freezes them into a clip.
#pragma once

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
  void open_viewer(CGame* game);
  // The viewer's keys; none are taken while it is closed.
  bool on_key(int key);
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

  // Who killed the player, as the server names them, for the replay's caption.
  void set_killer(std::uint8_t kind, std::string name, std::string guild, std::string note) {
    killer_kind_ = kind;
    killer_name_ = std::move(name);
    killer_guild_ = std::move(guild);
    killer_note_ = std::move(note);
  }
  std::uint8_t killer_kind() const { return killer_kind_; }
  const std::string& killer_name() const { return killer_name_; }
  const std::string& killer_guild() const { return killer_guild_; }
  const std::string& killer_note() const { return killer_note_; }

  static constexpr std::uint32_t kCaptureEveryMs = 33;
  // A read-back older than this belongs to a pause or a hitch.
  static constexpr std::uint32_t kStaleAfterMs = 132;
  static constexpr std::uint32_t kRingSpanMs = 9000;
  static constexpr std::uint32_t kAfterDeathMs = 1000;
  static constexpr std::size_t kMaxRawFrames = 3;
  static constexpr int kJpegQuality = 90;

 private:
  DeathReplayRecorder() = default;

  void encode_worker();
  // The kill clips are cut from the ring here once that exchange exists.
  void update_kill_clips(std::uint32_t) {}

  mutable std::mutex capture_mutex_;
  std::condition_variable capture_wake_;
  std::deque<qm::client::timed_jpeg> ring_;
  std::deque<qm::client::death_replay::RawFrame> raw_queue_;
  std::thread encoder_;
  bool encoder_stop_ = false;
  bool encoder_busy_ = false;
  std::int32_t generation_ = 0;
  std::uint32_t last_capture_ms_ = 0;
  std::uint32_t death_ms_ = 0;
  bool capture_stopped_ = false;
  std::vector<qm::client::death_replay::HitMark> hits_;
  std::int32_t previous_hp_ = -1;
  std::shared_ptr<qm::client::death_replay::clip> own_clip_;
  std::int32_t clip_counter_ = 1;
  bool viewer_open_ = false;
  std::function<void()> encode_hook_;

  std::uint8_t killer_kind_ = 0;
  std::string killer_name_;
  std::string killer_guild_;
  std::string killer_note_;
};
