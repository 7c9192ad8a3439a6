// File digests computed ahead of the folder comparison on a few worker
// threads, so a cold verify is not bound to one core. Results come back in
// the order asked for; at most one read buffer per worker is in memory.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::launcher {

class DigestWorkers {
 public:
  // An empty path is a slot with nothing to hash. `workers` 0 picks a count
  // from the machine (at most 4: past that the disk, not the CPU, limits).
  explicit DigestWorkers(std::vector<std::string> paths, unsigned workers = 0);
  ~DigestWorkers();
  DigestWorkers(const DigestWorkers&) = delete;
  DigestWorkers& operator=(const DigestWorkers&) = delete;

  // Waits for slot i: the file's hex digest, empty when it could not be read.
  std::string take(size_t i);

 private:
  void work();

  std::vector<std::string> paths_;
  std::vector<std::string> digests_;
  std::vector<char> ready_;
  size_t next_ = 0;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
};

unsigned default_digest_workers();

}  // namespace qm::launcher
