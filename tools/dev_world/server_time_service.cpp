/*
 * Recognises a time request by its leading 32-bit id and builds the answer, returning the eight
 * bytes at offset 6 unchanged beside the clock values the caller passes in. No clock is read and
 * no state is kept here.
 */
#include "tools/dev_world/server_time_service.h"

#include "client/core/server_time_sync.h"
#include "client/net/messages.h"
#include "common/message_reader.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

constexpr std::uint16_t kServerTimeNotice = 3166;
constexpr std::size_t kReplySize = 24;

}  // namespace

bool is_server_time_request(const Bytes& message) {
  return message.size() >= 4 && shared::net::get_u32(message.data()) == kServerTimeRequestId;
}

std::optional<Bytes> server_time_reply(const Bytes& request, std::int64_t wall_ms, std::int16_t utc_offset_minutes) {
  if (request.size() < kServerTimeRequestSize) return std::nullopt;
  const std::uint64_t echo = qm::common::MessageReader(request.data(), request.size()).u64(6);
  Bytes reply = qm::test::MessageBuilder(shared::net::kMsgNotify, kServerTimeNotice)
                    .u64(6, echo)
                    .u64(14, static_cast<std::uint64_t>(wall_ms))
                    .i16(22, utc_offset_minutes)
                    .bytes();
  // The last field is two bytes at 22, so the message ends at 24 whatever length the builder gave.
  reply.resize(kReplySize, 0);
  return reply;
}

}  // namespace qm::dev_world
