// A few persistent workers take 64-byte-aligned pieces of one buffer from a
// shared counter; the caller takes pieces too and waits only for the rest.
#include "client/assets/archive_keystream_split.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "client/assets/archive_keystream.h"

namespace qm::shared::sprite {
namespace {

constexpr unsigned kMaxThreads = 8;
// Several pieces per thread so a late or busy worker does not hold the rest up.
constexpr std::uint64_t kPiecesPerThread = 4;

}  // namespace

struct SplitJob {
  std::uint8_t* data = nullptr;
  std::uint64_t length = 0;
  std::uint64_t position = 0;
  std::uint64_t base = 0;  // position rounded down to a block
  std::uint64_t piece = 0;
  std::uint64_t pieces = 0;
  const std::uint8_t* nonce = nullptr;
  std::atomic<std::uint64_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::uint64_t done = 0;

  // Queue entries left over after the caller returned find no piece left and
  // touch nothing but the counter.
  void work() {
    std::uint64_t mine = 0;
    for (;;) {
      const std::uint64_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= pieces) break;
      const std::uint64_t end = position + length;
      const std::uint64_t from = std::max(position, base + i * piece);
      const std::uint64_t to = std::min(end, base + (i + 1) * piece);
      apply_archive_keystream(data + (from - position), to - from, from, nonce);
      ++mine;
    }
    if (mine == 0) return;
    std::lock_guard lock(mutex);
    done += mine;
    if (done == pieces) finished.notify_all();
  }

  void wait() {
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done == pieces; });
  }

  // Cut into pieces of whole blocks, several per thread that will share it.
  void cut(std::uint8_t* bytes, std::uint64_t size, std::uint64_t at, const std::uint8_t* key_nonce,
           unsigned sharing) {
    data = bytes;
    length = size;
    position = at;
    base = at & ~std::uint64_t{63};
    nonce = key_nonce;
    const std::uint64_t span = at + size - base;
    const std::uint64_t wanted = std::uint64_t{sharing} * kPiecesPerThread;
    piece = std::max<std::uint64_t>(64, ((span + wanted - 1) / wanted + 63) & ~std::uint64_t{63});
    pieces = (span + piece - 1) / piece;
  }
};

namespace {

// Set once the pool is torn down at exit, so a reader still running then
// deciphers on its own thread instead of reaching a destroyed pool.
std::atomic<bool> g_pool_gone{false};

class SplitPool {
 public:
  explicit SplitPool(unsigned workers) {
    for (unsigned i = 0; i < workers; ++i) {
      try {
        threads_.emplace_back([this] { run(); });
      } catch (const std::system_error&) {
        break;  // fewer helpers; the caller still does every piece left
      }
    }
  }

  ~SplitPool() {
    g_pool_gone.store(true);
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  SplitPool(const SplitPool&) = delete;
  SplitPool& operator=(const SplitPool&) = delete;

  unsigned workers() const { return static_cast<unsigned>(threads_.size()); }

  void post(const std::shared_ptr<SplitJob>& job, unsigned helpers) {
    {
      std::lock_guard lock(mutex_);
      for (unsigned i = 0; i < helpers; ++i) queue_.push_back(job);
    }
    if (helpers == 1) {
      wake_.notify_one();
    } else {
      wake_.notify_all();
    }
  }

 private:
  void run() {
    for (;;) {
      std::shared_ptr<SplitJob> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping with nothing left
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job->work();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<SplitJob>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Made on first use; its destructor joins the workers at exit.
SplitPool& split_pool() {
  static SplitPool pool(keystream_split_threads() - 1);
  return pool;
}

}  // namespace

unsigned keystream_split_threads() {
  const unsigned hardware = std::thread::hardware_concurrency();
  return std::clamp(hardware, 1u, kMaxThreads);
}

void apply_archive_keystream_split(std::uint8_t* data, std::uint64_t length,
                                   std::uint64_t position, const std::uint8_t* nonce) {
  apply_archive_keystream_split(data, length, position, nonce, keystream_split_threads(),
                                kKeystreamSplitThreshold);
}

void apply_archive_keystream_split(std::uint8_t* data, std::uint64_t length,
                                   std::uint64_t position, const std::uint8_t* nonce,
                                   unsigned threads, std::uint64_t threshold) {
  if (length == 0 || data == nullptr || nonce == nullptr) return;
  threads = std::min(threads, kMaxThreads);
  if (threads <= 1 || length < threshold || length > UINT64_MAX - position ||
      g_pool_gone.load()) {
    apply_archive_keystream(data, length, position, nonce);
    return;
  }
  SplitPool& pool = split_pool();
  const unsigned helpers = std::min(threads - 1, pool.workers());
  if (helpers == 0) {
    apply_archive_keystream(data, length, position, nonce);
    return;
  }
  auto job = std::make_shared<SplitJob>();
  job->cut(data, length, position, nonce, helpers + 1);
  pool.post(job, helpers);
  job->work();
  job->wait();
}

KeystreamSplitWait start_archive_keystream_split(std::uint8_t* data, std::uint64_t length,
                                                 std::uint64_t position,
                                                 const std::uint8_t* nonce) {
  if (length == 0 || data == nullptr || nonce == nullptr) return {};
  const unsigned threads = keystream_split_threads();
  if (threads <= 1 || length < kKeystreamSplitThreshold || length > UINT64_MAX - position ||
      g_pool_gone.load()) {
    apply_archive_keystream(data, length, position, nonce);
    return {};
  }
  SplitPool& pool = split_pool();
  const unsigned helpers = std::min(threads - 1, pool.workers());
  if (helpers == 0) {
    apply_archive_keystream(data, length, position, nonce);
    return {};
  }
  // The caller is busy reading meanwhile, so only the workers share it.
  auto job = std::make_shared<SplitJob>();
  job->cut(data, length, position, nonce, helpers);
  pool.post(job, helpers);
  return KeystreamSplitWait(std::move(job));
}

KeystreamSplitWait::KeystreamSplitWait(std::shared_ptr<SplitJob> job) : job_(std::move(job)) {}

KeystreamSplitWait::KeystreamSplitWait(KeystreamSplitWait&& other) noexcept
    : job_(std::move(other.job_)) {}

KeystreamSplitWait& KeystreamSplitWait::operator=(KeystreamSplitWait&& other) noexcept {
  if (this != &other) {
    wait();
    job_ = std::move(other.job_);
  }
  return *this;
}

KeystreamSplitWait::~KeystreamSplitWait() { wait(); }

void KeystreamSplitWait::wait() {
  if (!job_) return;
  job_->work();
  job_->wait();
  job_.reset();
}

}  // namespace qm::shared::sprite
