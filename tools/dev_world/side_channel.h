// The ENet host of the development server's UDP side channel, on 127.0.0.1:
// it hands each peer event and packet to the channel's protocol and sends
// its control packets. Serviced from the server's one thread, never waiting.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "tools/dev_world/side_channel_peers.h"

namespace qm::dev_world {

class SideChannel {
 public:
  // Throws std::runtime_error when the port cannot be had. Port 0 picks a free one.
  SideChannel(const std::string& host, int port, StageRecord& record, SideChannelLinks& links);
  ~SideChannel();
  SideChannel(const SideChannel&) = delete;
  SideChannel& operator=(const SideChannel&) = delete;

  int port() const;
  // The socket to wait on for datagrams.
  int socket_fd() const;
  // Handles what arrived, lets ENet resend and ping, sends what is queued.
  void service();
  void link_closed(std::uint64_t link);
  const SideChannelPeers& peers() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qm::dev_world
