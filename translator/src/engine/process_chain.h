// A pipeline of child processes (stdin of the first, stdout of the last kept
// by us) that exchanges NUL-terminated blocks; no shell is involved.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class ProcessChain {
 public:
  ProcessChain() = default;
  ~ProcessChain();
  ProcessChain(const ProcessChain&) = delete;
  ProcessChain& operator=(const ProcessChain&) = delete;

  // Starts every stage; false (with a reason) when a program cannot be run.
  bool start(const std::vector<std::vector<std::string>>& stages, std::string* why);
  // Writes `block` and a NUL, returns what comes back up to the next NUL.
  // False when the chain died or did not answer within `timeoutMs`.
  bool exchange(const std::string& block, std::string& reply, int timeoutMs);
  // Writes `input` as it is and returns what comes back before the first
  // `terminator`; bytes read past it go to `rest` when given.
  bool exchangeUntil(const std::string& input, char terminator, std::string& reply, int timeoutMs,
                     std::string* rest = nullptr);
  void stop();
  bool running() const { return writeFd_ >= 0; }
  // Both ends are non-blocking; they stay owned by the chain.
  int inputFd() const { return writeFd_; }
  int outputFd() const { return readFd_; }

 private:
  int writeFd_ = -1;
  int readFd_ = -1;
  pid_t group_ = 0;
  std::vector<pid_t> children_;
};

}  // namespace engine
