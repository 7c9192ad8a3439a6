// The kill-replay service's HTTP side on a loopback port of its own, with a
// thread of its own: POST /api/killreplay/upload?id=&token=&death= keeps the
// body, GET /api/killreplay/status and /api/killreplay/video answer for it,
// POST /api/killreplay/fail and /api/killreplay/delete withdraw it.
#pragma once

#include <memory>
#include <string>

#include "tools/dev_world/kill_replay_store.h"

namespace qm::dev_world {

class KillReplayHttp {
 public:
  // Throws std::runtime_error when the port cannot be had; port 0 picks a
  // free one. Serving starts at once; `store` must outlive this.
  KillReplayHttp(KillReplayStore& store, const std::string& host, int port);
  ~KillReplayHttp();
  KillReplayHttp(const KillReplayHttp&) = delete;
  KillReplayHttp& operator=(const KillReplayHttp&) = delete;

  int port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::dev_world
