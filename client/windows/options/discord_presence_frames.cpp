/*
 * Cuts frames out of the bytes received, builds the frames to send and looks for the ready event
 * in a payload. The caller passes the same offset again after each frame, and so takes several
 * from one buffer before erasing what was used.
 */
#include "client/windows/options/discord_presence_frames.h"

#include <nlohmann/json.hpp>

#include "client/base/logger.h"
#include "common/byte_order.h"

namespace qm::client::discord {

FrameRead take_frame(const std::vector<std::uint8_t>& received, std::size_t& offset, PipeFrame& out) {
  // The offset is compared first so that the subtraction cannot wrap. The 8 bytes are the opcode
  // and the length.
  if (offset > received.size() || received.size() - offset < 8) return FrameRead::need_more;
  const std::uint32_t opcode = qm::common::load_le32(received.data() + offset);
  const std::uint32_t length = qm::common::load_le32(received.data() + offset + 4);
  // Checked before the wait for the payload, so an oversized length never makes the buffer grow
  // towards it: 65536 passes, 65537 is broken.
  if (length > kMaxFrameBytes) return FrameRead::broken;
  // With 20 bytes left and a length of 16, only 12 payload bytes are there, so the frame waits.
  if (received.size() - offset - 8 < length) return FrameRead::need_more;
  const auto begin = received.begin() + static_cast<std::ptrdiff_t>(offset + 8);
  out.opcode = opcode;
  out.payload.assign(begin, begin + static_cast<std::ptrdiff_t>(length));
  offset += 8 + static_cast<std::size_t>(length);
  return FrameRead::frame;
}

std::vector<std::uint8_t> make_frame(std::uint32_t opcode, const std::string& payload) {
  std::vector<std::uint8_t> frame(8 + payload.size());
  qm::common::store_le32(frame.data(), opcode);
  qm::common::store_le32(frame.data() + 4, static_cast<std::uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), frame.begin() + 8);
  return frame;
}

FrameEvent read_frame_event(const std::string& payload) {
  try {
    // The last argument turns exceptions off: bad text gives a discarded value, tested next.
    const auto json = nlohmann::json::parse(payload, nullptr, false);
    if (json.is_discarded()) {
      qm::logger::write(0, qm::logger::warn, "discord: a frame that is not JSON was dropped");
      return FrameEvent::none;
    }
    if (!json.is_object()) return FrameEvent::none;
    const auto evt = json.find("evt");
    if (evt != json.end() && evt->is_string() && evt->get_ref<const std::string&>() == "READY") {
      return FrameEvent::ready;
    }
    return FrameEvent::none;
  } catch (const nlohmann::json::exception& e) {
    // Not expected with the checks above; a frame must never end the client.
    qm::logger::write(0, qm::logger::warn, std::string("discord: frame dropped: ") + e.what());
    return FrameEvent::none;
  }
}

}  // namespace qm::client::discord
