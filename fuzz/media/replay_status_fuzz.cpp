// The input is the status body as the service would send it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/media/replay_status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using qm::client::kill_replay_net::ReplayState;
  const auto status = qm::client::kill_replay_net::parse_status(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (status.state != ReplayState::pending && status.state != ReplayState::ready &&
      status.state != ReplayState::failed) {
    std::abort();
  }
  return 0;
}
