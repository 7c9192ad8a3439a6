// Runs a call that must return in time on a worker thread. A call still
// running at the deadline ends the test program with a message: the worker
// cannot be stopped, and a spinning decoder would hold the suite for ever.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <utility>

namespace qm::test {

template <class Call>
auto finishes_within(std::chrono::milliseconds limit, const char* what, Call call) -> decltype(call()) {
  std::promise<decltype(call())> promise;
  std::future<decltype(call())> result = promise.get_future();
  std::thread worker([&promise, &call] { promise.set_value(call()); });
  if (result.wait_for(limit) != std::future_status::ready) {
    std::fprintf(stderr, "%s: still running after %lld ms, stopping the tests\n", what,
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  worker.join();
  return result.get();
}

}  // namespace qm::test
