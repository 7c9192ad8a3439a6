// What the chat keeps on the game object between frames: the last line sent,
// the whisper targets awaiting their echo, the typing notice and the watched player.
// The chat line itself, the pending whisper target and the whisper-mode
// partner live with the core state (`chat_input`, `pending_whisper_target`,
// `whisper_target`).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct ChatState {
  static constexpr std::size_t kWhisperQueueLimit = 16;

  std::string backup_chat_line;
  // Oldest first; each echo of the player's own whisper takes the front.
  std::deque<std::string> whisper_target_queue;
  std::uint32_t last_spec_ms = 0;

  // The typing notice.
  std::string typing_last_text;
  std::uint32_t typing_changed_ms = 0;
  std::uint32_t typing_sent_ms = 0;
  // The partner the last "typing" went to, for the "stopped" that ends it.
  std::string typing_partner;
  std::uint8_t typing_announced = 0;
};
