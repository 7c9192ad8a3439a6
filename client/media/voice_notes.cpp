#include "client/media/voice_notes.h"

#include <algorithm>
#include <climits>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"

namespace {
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { VoiceNotes::instance().reset(); });
}  // namespace

VoiceNotes& VoiceNotes::instance() {
  static VoiceNotes notes;
  return notes;
}

bool VoiceNotes::start_recording() { return backend_ != nullptr && backend_->start_capture(); }

bool VoiceNotes::finish_recording(std::vector<std::uint8_t>& bytes, std::uint32_t& frames) {
  bytes.clear();
  frames = 0;
  if (backend_ == nullptr || !backend_->finish_capture(bytes, frames)) return false;
  if (bytes.empty() || bytes.size() > kMaxEncodedBytes) {
    bytes.clear();
    frames = 0;
    return false;
  }
  return true;
}

void VoiceNotes::keep_last_sent(const std::uint8_t* bytes, std::size_t length,
                                std::uint32_t frames) {
  length = bytes == nullptr ? 0 : std::min(length, kMaxEncodedBytes);
  last_sent_.bytes.assign(bytes, bytes + length);
  last_sent_.frames = frames;
  last_sent_.played = false;
}

std::int32_t VoiceNotes::add_received(std::vector<std::uint8_t> bytes, std::uint32_t frames,
                                      std::string sender) {
  // The oldest goes first: a talkative party must not grow the list forever.
  if (received_.size() >= kMaxReceived) received_.pop_front();
  last_id_ = last_id_ == INT32_MAX ? 1 : last_id_ + 1;
  received_.push_back(Note{std::move(bytes), frames, false, last_id_, std::move(sender)});
  return last_id_;
}

const VoiceNotes::Note* VoiceNotes::find(std::int32_t id) const { return find_in(received_, id); }

bool VoiceNotes::playing() const {
  return playing_id_ != 0 && qm::shared::get_time_ms() - play_start_ms_ < play_length_ms_;
}

bool VoiceNotes::play(std::int32_t id) {
  if (playing()) return false;
  Note* note = find_in(received_, id);
  if (note == nullptr || note->bytes.empty()) return false;
  note->played = true;
  if (backend_ == nullptr || !backend_->play(note->bytes, note->frames)) return false;
  playing_id_ = id;
  play_start_ms_ = qm::shared::get_time_ms();
  play_length_ms_ = static_cast<std::int64_t>(note->frames) * kFrameMs;
  return true;
}

float VoiceNotes::playback_progress(std::int32_t id) const {
  if (id == 0 || id != playing_id_ || !playing()) return 0.0f;
  const std::int64_t elapsed = std::max<std::int64_t>(qm::shared::get_time_ms() - play_start_ms_, 0);
  return static_cast<float>(elapsed) / static_cast<float>(play_length_ms_);
}

bool VoiceNotes::play_oldest_unplayed() {
  if (playing()) return false;
  for (const Note& note : received_) {
    if (!note.played && !note.bytes.empty()) return play(note.id);
  }
  return false;
}

void VoiceNotes::reset() {
  backend_ = nullptr;
  last_sent_ = Note{};
  received_.clear();
  last_id_ = 0;
  playing_id_ = 0;
  play_start_ms_ = 0;
  play_length_ms_ = 0;
}
