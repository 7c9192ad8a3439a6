/*
 * Recognises the two spell requests and turns each into one line of text; nothing is answered or
 * changed. is_magic_shop_message has to accept a message before magic_shop_text reads it.
 */
#include "tools/dev_world/magic_shop_service.h"

#include "client/net/messages.h"
#include "common/message_reader.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kLearn = 2574;
constexpr std::uint16_t kUnlearn = 2941;
constexpr std::size_t kNameAt = 23;
constexpr std::size_t kNameWidth = 41;

// Reads bytes 4 and 5 unchecked, so the message must hold at least 6 bytes.
std::uint16_t command_of(const Bytes& message) { return net::get_u16(message.data() + 4); }

}  // namespace

bool is_magic_shop_message(const Bytes& message) {
  if (message.size() < 6 || net::get_u32(message.data()) != net::kMsgCommonCommand) return false;
  const std::uint16_t command = command_of(message);
  return command == kLearn || command == kUnlearn;
}

std::string magic_shop_text(const Bytes& message) {
  const std::uint16_t command = command_of(message);
  // Learning carries a spell name and uses the long form, unlearning the common one. The exact
  // size is required before any field is read.
  const std::size_t expected = command == kLearn ? net::kLongCommandSize : net::kCommonCommandSize;
  if (message.size() != expected) {
    return std::to_string(command) + " of " + std::to_string(message.size()) + " bytes";
  }
  const qm::common::MessageReader m(message.data(), message.size());
  if (command == kLearn) return "2574 learn " + m.text(kNameAt, kNameWidth);
  return "2941 unlearn " + std::to_string(m.i32(11));
}

}  // namespace qm::dev_world
