/*
 * Turns an uploaded voice note into a result and an echoed note, and builds the demo note through
 * the same byte builder. An upload is checked against its own declared stream size before a byte
 * of the stream is copied. Refusals carry status 3 and no note.
 */
#include "tools/dev_world/voice_note_service.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

Bytes voice_note_bytes(const std::string& sender, bool guild, std::uint16_t frames,
                       const std::vector<std::uint8_t>& stream) {
  qm::test::MessageBuilder m(qm::shared::net::kMsgNotify, kNotifyVoiceNote);
  m.text(6, sender, 12).u8(18, guild ? 1 : 2).u16(20, frames).u32(24, static_cast<std::uint32_t>(stream.size()));
  // The fixed part ends at 28 and the stream is appended right behind it, so its first byte is at
  // offset 28.
  m.length(28);
  Bytes out = m.bytes();
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

Bytes voice_result_bytes(std::uint8_t status, std::uint8_t online, bool guild) {
  qm::test::MessageBuilder m(qm::shared::net::kMsgNotify, kNotifyVoiceResult);
  m.u8(6, status).u8(7, online).u8(8, guild ? 1 : 2).length(9);
  return m.bytes();
}

bool is_voice_upload(const Bytes& message) {
  return message.size() >= 4 && qm::shared::net::get_u32(message.data()) == kMsgVoiceUpload;
}

VoiceAnswer answer_voice_upload(const Bytes& message, const std::string& own_name) {
  if (message.size() < kVoiceUploadHeader) {
    return {{voice_result_bytes(3, 1, false)}, "voice refused: short " + std::to_string(message.size()) + " bytes"};
  }
  const std::uint16_t frames = qm::shared::net::get_u16(message.data() + 8);
  const std::uint32_t size = qm::shared::net::get_u32(message.data() + 12);
  // The header check above must come first: it keeps the subtraction from wrapping below zero. A
  // 20-byte message can hold a stream of at most 4 bytes, so a declared size of 5 is refused.
  if (size == 0 || size > kMaxVoiceStream || size > message.size() - kVoiceUploadHeader) {
    return {{voice_result_bytes(3, 1, false)}, "voice refused: stream of " + std::to_string(size) + " bytes"};
  }
  // Just the declared bytes are copied; whatever follows them in the message is dropped.
  const std::vector<std::uint8_t> stream(message.begin() + kVoiceUploadHeader,
                                         message.begin() + static_cast<std::ptrdiff_t>(kVoiceUploadHeader + size));
  return {{voice_result_bytes(0, 1, false), voice_note_bytes(own_name, false, frames, stream)},
          "voice sent " + std::to_string(frames) + " frames"};
}

VoiceAnswer demo_voice_note(std::uint16_t frames, const std::vector<std::uint8_t>& stream) {
  if (stream.empty() || stream.size() > kMaxVoiceStream) return {{}, "voice: no demo note"};
  return {{voice_note_bytes("Bram", false, frames, stream)}, "voice from Bram " + std::to_string(frames) + " frames"};
}

}  // namespace qm::dev_world
