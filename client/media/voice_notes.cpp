/*
 * Keeps two queues of voice notes, the sent ones still waiting for the server's answer and at most
 * 30 received ones, while the sound itself goes through the backend. A sent note enters by
 * keep_last_sent and leaves from the front, either by store_own, which files it among the
 * received, or by drop_own. The backend gives no sign that a playback has ended: play stores the
 * start time and length, and playing compares them with the clock. update has to run regularly,
 * since it clears a finished clip and collects the signal that take_auto_send_request hands out
 * once.
 */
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
  // An empty encoding counts as a failure too, so true comes only with 1 to 32 768 bytes.
  if (bytes.empty() || bytes.size() > kMaxEncodedBytes) {
    bytes.clear();
    frames = 0;
    return false;
  }
  return true;
}

void VoiceNotes::keep_last_sent(const std::uint8_t* bytes, std::size_t length,
                                std::uint32_t frames) {
  // Null bytes still queue an empty note: answers are matched to notes by order alone, so each one
  // sent needs its place. store_own later removes it and returns 0.
  length = bytes == nullptr ? 0 : std::min(length, kMaxEncodedBytes);
  // A server that never answers must not make the queue grow forever.
  if (pending_own_.size() >= kMaxReceived) pending_own_.pop_front();
  Note note;
  note.bytes.assign(bytes, bytes + length);
  note.frames = frames;
  pending_own_.push_back(std::move(note));
}

const VoiceNotes::Note& VoiceNotes::last_sent() const {
  static const Note kNone;
  return pending_own_.empty() ? kNone : pending_own_.front();
}

std::int32_t VoiceNotes::store_own(std::string sender) {
  if (pending_own_.empty()) return 0;
  Note note = std::move(pending_own_.front());
  pending_own_.pop_front();
  if (note.bytes.empty()) return 0;
  const std::int32_t id = add_received(std::move(note.bytes), note.frames, std::move(sender));
  // add_received has just put the note at the back; marked as played, it is passed over by
  // unplayed_count and play_oldest_unplayed.
  received_.back().played = true;
  return id;
}

void VoiceNotes::drop_own() {
  if (!pending_own_.empty()) pending_own_.pop_front();
}

std::uint32_t VoiceNotes::clamp_frames(std::uint32_t frames) {
  return std::clamp<std::uint32_t>(frames, 1, kMaxFrames);
}

void VoiceNotes::update() {
  if (playing_id_ != 0 && !playing()) playing_id_ = 0;
  if (backend_ != nullptr && backend_->poll_capture()) auto_send_requested_ = true;
}

bool VoiceNotes::take_auto_send_request() {
  const bool requested = auto_send_requested_;
  auto_send_requested_ = false;
  return requested;
}

int VoiceNotes::unplayed_count() const {
  int count = 0;
  for (const Note& note : received_) count += !note.played && !note.bytes.empty() ? 1 : 0;
  return count;
}

std::int32_t VoiceNotes::add_received(std::vector<std::uint8_t> bytes, std::uint32_t frames,
                                      std::string sender) {
  // The oldest goes first: a talkative party must not grow the list forever.
  if (received_.size() >= kMaxReceived) received_.pop_front();
  // After INT32_MAX the numbers start again at 1, because 0 stands for no clip.
  last_id_ = last_id_ == INT32_MAX ? 1 : last_id_ + 1;
  received_.push_back(Note{std::move(bytes), clamp_frames(frames), false, last_id_, std::move(sender)});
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
  // 500 frames give 10 000 ms. The count was clamped to at least 1 when the note was filed, so
  // playback_progress never divides by zero.
  play_length_ms_ = static_cast<std::int64_t>(note->frames) * kFrameMs;
  return true;
}

float VoiceNotes::playback_progress(std::int32_t id) const {
  if (id == 0 || id != playing_id_ || !playing()) return 0.0f;
  // A clock that stepped back would give a negative time, hence the floor of 0; playing has
  // already ensured that the time is below the length.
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
  // The backend goes as well, so set_backend must be called again before anything records or
  // plays.
  backend_ = nullptr;
  pending_own_.clear();
  auto_send_requested_ = false;
  received_.clear();
  last_id_ = 0;
  playing_id_ = 0;
  play_start_ms_ = 0;
  play_length_ms_ = 0;
}
