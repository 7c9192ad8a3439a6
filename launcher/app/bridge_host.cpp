// The installed bridge host and the worker starter.
#include "launcher/app/bridge_host.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace qm::launcher {
namespace {

std::atomic<BridgeHost*> host{nullptr};
std::mutex starter_mutex;
WorkerStarter starter;

}  // namespace

void set_bridge_host(BridgeHost* h) { host.store(h); }
BridgeHost* bridge_host() { return host.load(); }

void set_worker_starter(WorkerStarter s) {
  std::lock_guard lock(starter_mutex);
  starter = std::move(s);
}

void start_worker(const char* kind, std::function<void()> body) {
  WorkerStarter current;
  {
    std::lock_guard lock(starter_mutex);
    current = starter;
  }
  if (current) {
    current(kind, std::move(body));
    return;
  }
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error&) {
    // No thread: the command that asked for it is dropped.
  }
}

}  // namespace qm::launcher
