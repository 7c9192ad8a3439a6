// Voice notes: recording one from the microphone, keeping the last one sent
// and the ones received, and playing them back. The codec and capture are
// reached through a backend; without one nothing records and nothing plays.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class IVoiceNoteBackend {
 public:
  virtual ~IVoiceNoteBackend() = default;
  virtual bool start_capture() = 0;
  // Ends the capture and encodes it; false when nothing usable was recorded.
  virtual bool finish_capture(std::vector<std::uint8_t>& encoded, std::uint32_t& frames) = 0;
  virtual bool capturing() const = 0;
  virtual bool has_samples() const = 0;
  virtual std::uint32_t capture_seconds() const = 0;
  virtual bool play(const std::vector<std::uint8_t>& encoded, std::uint32_t frames) = 0;
  // Whether the codec can be used at all.
  virtual bool available() const { return true; }
  // Collects what the microphone delivered; true once, when the recording
  // has just reached its longest and stopped.
  virtual bool poll_capture() { return false; }
};

class VoiceNotes {
 public:
  static constexpr std::size_t kMaxEncodedBytes = 32768;
  static constexpr std::size_t kMaxReceived = 30;
  // A note is 1..500 frames of 20 ms, whatever its sender claims.
  static constexpr std::uint32_t kMaxFrames = 500;

  struct Note {
    std::vector<std::uint8_t> bytes;
    std::uint32_t frames = 0;
    bool played = false;
    // The clip number the chat line that offers the note names.
    std::int32_t id = 0;
    std::string sender;
  };

  // A note lasts this long per frame of its recording.
  static constexpr std::int64_t kFrameMs = 20;

  static VoiceNotes& instance();
  // Not owned; null takes the codec away.
  void set_backend(IVoiceNoteBackend* backend) { backend_ = backend; }

  bool codec_available() const { return backend_ != nullptr && backend_->available(); }
  bool recording() const { return backend_ != nullptr && backend_->capturing(); }
  bool has_recorded_samples() const { return backend_ != nullptr && backend_->has_samples(); }
  std::uint32_t recording_seconds() const {
    return backend_ != nullptr ? backend_->capture_seconds() : 0;
  }
  // False when the microphone cannot be opened.
  bool start_recording();
  // The encoded note (at most 32768 bytes) and its frame count; false when
  // the recording failed.
  bool finish_recording(std::vector<std::uint8_t>& bytes, std::uint32_t& frames);
  // Each note sent waits for its answer; answers come in the order sent.
  void keep_last_sent(const std::uint8_t* bytes, std::size_t length, std::uint32_t frames);
  // The oldest note still waiting for its answer (empty when none).
  const Note& last_sent() const;
  // The server took the oldest waiting note: it joins the list as heard
  // (its sender never hears it as new). Its clip number, or 0 when none
  // was waiting.
  std::int32_t store_own(std::string sender);
  // The server refused the oldest waiting note.
  void drop_own();
  int pending_count() const { return static_cast<int>(pending_own_.size()); }

  // Once a frame: ends a playback that has run its length and stops a
  // recording at its longest, asking for it to be sent.
  void update();
  // Whether a send was asked for since the last call.
  bool take_auto_send_request();

  static std::uint32_t clamp_frames(std::uint32_t frames);
  // Files the note (its frame count clamped) and returns its clip number
  // (from 1).
  std::int32_t add_received(std::vector<std::uint8_t> bytes, std::uint32_t frames, std::string sender);
  int received_count() const { return static_cast<int>(received_.size()); }
  // The note of a clip number; null when no note has it (any longer).
  const Note* find(std::int32_t id) const;
  // Refused (false) while a note plays, for an unknown clip or one without
  // data. Otherwise the note counts as played, even when the codec then
  // fails to play it; true once it plays.
  bool play(std::int32_t id);
  // How far the clip has played, 0..1; 0 for a clip that is not playing.
  float playback_progress(std::int32_t id) const;
  // Plays the oldest received note not yet played; false when there is none
  // or it cannot play.
  bool play_oldest_unplayed();
  // Notes with data not yet played.
  int unplayed_count() const;

  void reset();

 private:
  VoiceNotes() = default;
  bool playing() const;
  // Clip numbers grow along the list until they wrap, so a walk is as quick
  // as any index over 30 notes.
  template <typename Notes>
  static auto find_in(Notes& notes, std::int32_t id) -> decltype(&notes.front()) {
    for (auto& note : notes) {
      if (note.id == id) return &note;
    }
    return nullptr;
  }

  IVoiceNoteBackend* backend_ = nullptr;
  std::deque<Note> pending_own_;
  bool auto_send_requested_ = false;
  std::deque<Note> received_;
  std::int32_t last_id_ = 0;
  // 0: none. Playback is over once its length has passed.
  std::int32_t playing_id_ = 0;
  std::int64_t play_start_ms_ = 0;
  std::int64_t play_length_ms_ = 0;
};
