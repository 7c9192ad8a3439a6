#include "client/media/voice_notes.h"

#include <algorithm>

#include <climits>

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

std::int32_t VoiceNotes::add_received(std::vector<std::uint8_t> bytes, std::uint32_t frames) {
  // The oldest goes first: a talkative party must not grow the list forever.
  if (received_.size() >= kMaxReceived) received_.pop_front();
  last_id_ = last_id_ == INT32_MAX ? 1 : last_id_ + 1;
  received_.push_back(Note{std::move(bytes), frames, false, last_id_});
  return last_id_;
}

bool VoiceNotes::play_oldest_unplayed() {
  for (Note& note : received_) {
    if (note.played) continue;
    if (backend_ == nullptr || !backend_->play(note.bytes, note.frames)) return false;
    note.played = true;
    return true;
  }
  return false;
}

void VoiceNotes::reset() {
  backend_ = nullptr;
  last_sent_ = Note{};
  received_.clear();
  last_id_ = 0;
}
