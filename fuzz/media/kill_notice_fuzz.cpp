// The kill-replay notice, any bytes: the input is the message, copied to a
// buffer of exactly its length so a read past it is caught. A whole notice
// gives fields within their widths and free of zero bytes; a short one is
// refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/world/notify/dispatcher_payloads.h"

namespace payloads = dispatcher_payloads;

namespace {

void check_field(const std::string& field, std::size_t width) {
  if (field.size() > width || field.find('\0') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  const payloads::Reader message(bytes.empty() ? nullptr : bytes.data(), bytes.size());
  payloads::KillReplayNotice notice;
  const bool read = payloads::read_kill_replay_notice(message, notice);
  if (read != (size >= payloads::kKillReplayNoticeSize)) std::abort();
  if (!read) {
    if (notice.kind != 0 || !notice.id.empty() || !notice.token.empty() || !notice.name.empty()) std::abort();
    return 0;
  }
  if (notice.kind != bytes[6]) std::abort();
  check_field(notice.id, payloads::kKillReplayIdWidth);
  check_field(notice.token, payloads::kKillReplayIdWidth);
  check_field(notice.name, payloads::kKillReplayNameWidth);
  return 0;
}
