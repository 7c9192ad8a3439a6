// A loopback replay service that answers the status a byte a second and
// never finishes, until it is taken down.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qm::test {

// Keeps an HTTP reply open by sending one space per second until destruction, so a client sees
// steady traffic but no complete answer. The port is bound before the listening thread starts, and
// the constructor returns once the server runs, so url() is usable at once.
class TricklingReplayService {
 public:
  TricklingReplayService() {
    server_.Get("/api/killreplay/status", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("application/json", [this](std::size_t, httplib::DataSink& sink) {
        std::unique_lock lock(mutex_);
        // The wait gives true once stopping_ is set, and returning false then ends the reply; a
        // timeout sends the next byte.
        if (wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) return false;
        return sink.write(" ", 1);
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~TricklingReplayService() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Wakes a waiting reply at once, so join() need not sit out its second.
    wake_.notify_all();
    server_.stop();
    thread_.join();
  }
  TricklingReplayService(const TricklingReplayService&) = delete;
  TricklingReplayService& operator=(const TricklingReplayService&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace qm::test
