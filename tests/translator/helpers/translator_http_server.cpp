// Loopback server over cpp-httplib; kept in one file so the header stays out
// of the tests' compile.
#include "helpers/translator_http_server.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace gm_test {

// Answers GET requests from tables that the test fills while the server runs. The test thread
// writes routes, stalls, trickles and holds, and the handler reads them, all under one mutex. The
// condition variable wakes waiting requests when a path is released or the server shuts down. The
// constructor returns with the server already running, and the destructor wakes the waiting
// requests before it joins the listening thread.
struct HttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  struct Route {
    int status = 200;
    std::string body;
    std::string location;
  };
  std::map<std::string, Route> routes;
  std::map<std::string, int> counts;
  std::map<std::string, std::string> stalls;
  struct Trickle {
    std::string piece;
    int count = 0;
    int gapMs = 0;
  };
  std::map<std::string, Trickle> trickles;
  std::set<std::string> held;
  std::string userAgent;
  bool stopping = false;
  std::condition_variable released;
};

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) {
  // One handler takes every path and checks the tables in a fixed order: stall, trickle, hold,
  // then route. A path that is both stalled and served therefore stalls.
  impl_->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    // Counted before any waiting, so a test can see through requests() that a held request has
    // arrived.
    ++impl_->counts[request.path];
    impl_->userAgent = request.get_header_value("User-Agent");
    auto stalled = impl_->stalls.find(request.path);
    if (stalled != impl_->stalls.end()) {
      const std::string head = stalled->second;
      response.status = 200;
      // The declared length is 1 MiB more than the head, so the client keeps expecting data. The
      // provider runs after this handler has returned and given up the lock, which is why it
      // captures a copy of the head.
      response.set_content_provider(
          head.size() + (1u << 20), "application/octet-stream",
          [this, head](size_t offset, size_t, httplib::DataSink& sink) {
            // The first call sends the head; the next one has a higher offset and waits for
            // shutdown. With an empty head the first call waits straight away. Returning false
            // then breaks off the response.
            if (offset == 0 && !head.empty()) return sink.write(head.data(), head.size());
            std::unique_lock<std::mutex> wait(impl_->mutex);
            impl_->released.wait(wait, [this] { return impl_->stopping; });
            return false;
          });
      return;
    }
    auto trickled = impl_->trickles.find(request.path);
    if (trickled != impl_->trickles.end()) {
      const Impl::Trickle trickle = trickled->second;
      response.status = 200;
      response.set_content_provider(
          trickle.piece.size() * static_cast<size_t>(trickle.count), "application/octet-stream",
          [this, trickle](size_t offset, size_t, httplib::DataSink& sink) {
            // The gap comes before each piece except the first. Three pieces of 4 bytes make a
            // length of 12, sent at offsets 0, 4 and 8 with waits before 4 and 8. Shutdown ends a
            // wait early and aborts the response.
            if (offset > 0) {
              std::unique_lock<std::mutex> wait(impl_->mutex);
              if (impl_->released.wait_for(wait, std::chrono::milliseconds(trickle.gapMs),
                                           [this] { return impl_->stopping; }))
                return false;
            }
            return sink.write(trickle.piece.data(), trickle.piece.size());
          });
      return;
    }
    // Waiting gives up the mutex, so the test can still change the tables. The route is looked up
    // afterwards, so one set during the hold is the one used.
    impl_->released.wait(lock, [&] { return impl_->stopping || impl_->held.count(request.path) == 0; });
    if (impl_->stopping) {
      response.status = 503;
      return;
    }
    auto found = impl_->routes.find(request.path);
    if (found == impl_->routes.end()) {
      response.status = 404;
      response.set_content("not here", "text/plain");
      return;
    }
    response.status = found->second.status;
    if (!found->second.location.empty()) response.set_header("Location", found->second.location);
    response.set_content(found->second.body, "application/octet-stream");
  });
  // Binding before the thread starts means the port is known and url() works as soon as the
  // constructor returns.
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::yield();
}

// The flag is set and the waiters woken before stop() and join(), because a request still blocked
// on the condition would keep the listening thread from finishing.
HttpServer::~HttpServer() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->released.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

// Replaces an earlier answer for the path, including a redirect, since both live in the same
// table.
void HttpServer::serve(const std::string& path, int status, std::string body) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->routes[path] = Impl::Route{status, std::move(body), {}};
}

void HttpServer::stall(const std::string& path, std::string head) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->stalls[path] = std::move(head);
}

void HttpServer::trickle(const std::string& path, std::string piece, int count, int gapMs) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->trickles[path] = Impl::Trickle{std::move(piece), count, gapMs};
}

void HttpServer::hold(const std::string& path) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->held.insert(path);
}

// The wake-up reaches all waiting requests, but those for other held paths check their condition
// again and go on waiting.
void HttpServer::release(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->held.erase(path);
  }
  impl_->released.notify_all();
}

// The target is sent unchanged as the Location header of a 302 with an empty body.
void HttpServer::redirect(const std::string& path, const std::string& target) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->routes[path] = Impl::Route{302, {}, target};
}

std::string HttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

// Includes requests answered with 404; a path that was never requested gives 0.
int HttpServer::requests(const std::string& path) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto found = impl_->counts.find(path);
  return found == impl_->counts.end() ? 0 : found->second;
}

std::string HttpServer::lastUserAgent() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->userAgent;
}

}  // namespace gm_test
