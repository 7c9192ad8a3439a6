// Voice notes in the development world: "/dev voice" brings the demo note
// from Bram to the party, and a note the player sends (2750, by TCP or the
// side channel) is accepted for a party of one online and echoed back as a
// note from its sender.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kVoiceLine = "/dev voice";
inline constexpr std::uint32_t kMsgVoiceUpload = 0x00000ABE;
inline constexpr std::uint16_t kNotifyVoiceNote = 3129;
inline constexpr std::uint16_t kNotifyVoiceResult = 3130;
inline constexpr std::size_t kVoiceUploadHeader = 16;
inline constexpr std::size_t kMaxVoiceStream = 32768;

struct VoiceAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// 3129: a note from `sender` (12 bytes of name) on the party (or guild).
Bytes voice_note_bytes(const std::string& sender, bool guild, std::uint16_t frames,
                       const std::vector<std::uint8_t>& stream);
// 3130: the send's status, the members online and the channel.
Bytes voice_result_bytes(std::uint8_t status, std::uint8_t online, bool guild);

bool is_voice_upload(const Bytes& message);
// The result, then the note back from `own_name`; a stream that is empty,
// too long or past the message's end is refused as too long (status 3).
VoiceAnswer answer_voice_upload(const Bytes& message, const std::string& own_name);
// The demo note from Bram; nothing when the world has none.
VoiceAnswer demo_voice_note(std::uint16_t frames, const std::vector<std::uint8_t>& stream);

}  // namespace qm::dev_world
