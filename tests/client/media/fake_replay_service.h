// A stand-in for the kill-replay service: the recorder's workers call it, it
// writes down every call, and a fetch can be held until the test lets it go.
// The recorder keeps it through shared pointers, so a worker still inside it
// after the test never touches freed memory.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/media/death_replay_recorder.h"
#include "client/media/kill_replay_net.h"
#include "client/media/timed_jpeg.h"

namespace qm::test {

struct FakeReplayService {
  struct Call {
    std::string what;  // "upload", "failure", "fetch", "delete"
    std::string id;
    std::string token;
    std::vector<qm::client::timed_jpeg> frames;
    std::uint32_t death_ms = 0;
  };

  std::mutex mutex;
  std::condition_variable wake;
  std::vector<Call> calls;
  // What the next fetch hands back.
  int fetch_result = qm::client::kill_replay_net::fetch_ready;
  std::vector<qm::client::timed_jpeg> fetch_frames;
  std::uint32_t fetch_death_ms = 0;
  // A held fetch waits for release(), or for its cancel flag unless told to
  // ignore it; a held upload waits for release().
  bool hold = false;
  bool ignore_cancel = false;
  bool released = false;

  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    wake.notify_all();
  }
  // Waits until `count` calls were made; their copy.
  std::vector<Call> wait_calls(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait_for(lock, std::chrono::seconds(5), [&] { return calls.size() >= count; });
    return calls;
  }
  std::vector<std::string> kinds() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }

  static DeathReplayRecorder::ReplayService install_into(const std::shared_ptr<FakeReplayService>& fake) {
    DeathReplayRecorder::ReplayService s;
    s.upload = [fake](const std::string& id, const std::string& token,
                      const std::vector<qm::client::timed_jpeg>& frames, std::uint32_t death_ms) {
      fake->record({"upload", id, token, frames, death_ms});
      fake->wait_release(nullptr);
      return true;
    };
    s.report_failure = [fake](const std::string& id, const std::string& token) {
      fake->record({"failure", id, token, {}, 0});
    };
    s.fetch = [fake](const std::string& id, const std::string& token, const std::atomic<bool>& cancel,
                     std::vector<qm::client::timed_jpeg>& frames, std::uint32_t& death_ms) {
      fake->record({"fetch", id, token, {}, 0});
      const bool cancelled = fake->wait_release(&cancel);
      std::lock_guard<std::mutex> lock(fake->mutex);
      if (cancelled && !fake->ignore_cancel) return static_cast<int>(qm::client::kill_replay_net::fetch_cancelled);
      frames = fake->fetch_frames;
      death_ms = fake->fetch_death_ms;
      return fake->fetch_result;
    };
    s.delete_replay = [fake](const std::string& id, const std::string& token) {
      fake->record({"delete", id, token, {}, 0});
    };
    return s;
  }

 private:
  void record(Call call) {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back(std::move(call));
    wake.notify_all();
  }
  // True when the cancel flag ended the wait.
  bool wait_release(const std::atomic<bool>* cancel) {
    std::unique_lock<std::mutex> lock(mutex);
    for (int i = 0; i < 5000 && hold && !released; ++i) {
      if (cancel != nullptr && cancel->load() && !ignore_cancel) return true;
      wake.wait_for(lock, std::chrono::milliseconds(1));
    }
    return cancel != nullptr && cancel->load();
  }
};

}  // namespace qm::test
