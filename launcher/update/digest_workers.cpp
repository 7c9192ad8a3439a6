// The digest worker pool.
#include "launcher/update/digest_workers.h"

#include <algorithm>

#include "launcher/crypto/file_hash.h"

namespace qm::launcher {

// Hashes a list of files on a few threads and hands each digest back by its position in the list.
// The constructor starts the threads, which claim indexes in order from next_ and store results
// under mutex_, while take blocks until its slot is marked ready. Destruction stops further claims
// and waits for hashes already under way.
unsigned default_digest_workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores == 0 ? 1u : cores, 1u, 4u);
}

DigestWorkers::DigestWorkers(std::vector<std::string> paths, unsigned workers)
    : paths_(std::move(paths)), digests_(paths_.size()), ready_(paths_.size(), 0) {
  if (workers == 0) workers = default_digest_workers();
  size_t jobs = 0;
  for (const std::string& p : paths_) jobs += p.empty() ? 0 : 1;
  // No more threads than files to hash: the paths a, empty, b with 4 workers start 2 threads.
  workers = static_cast<unsigned>(std::min<size_t>(workers, jobs));
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

DigestWorkers::~DigestWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& t : threads_) t.join();
}

void DigestWorkers::work() {
  for (;;) {
    size_t i = 0;
    {
      std::lock_guard lock(mutex_);
      while (next_ < paths_.size() && paths_[next_].empty()) ready_[next_++] = 1;
      if (stopping_ || next_ >= paths_.size()) return;
      i = next_++;
    }
    // Hashed without the lock, so the other workers can claim and store meanwhile.
    std::string digest = sha256_file_hex(paths_[i]);
    {
      std::lock_guard lock(mutex_);
      digests_[i] = std::move(digest);
      ready_[i] = 1;
    }
    done_.notify_all();
  }
}

std::string DigestWorkers::take(size_t i) {
  if (i >= paths_.size() || paths_[i].empty()) return {};
  if (threads_.empty()) return sha256_file_hex(paths_[i]);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return ready_[i] != 0; });
  // The digest is moved out, so each slot can be taken only once.
  return std::move(digests_[i]);
}

}  // namespace qm::launcher
