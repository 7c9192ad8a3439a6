// Built with cpp-httplib's switches (TLS, compression) so its header matches
// the system library.
#include "tools/dev_world/kill_replay_http.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace qm::dev_world {

namespace {

constexpr char kApi[] = "/api/killreplay/";
constexpr int kStartWaits = 5000;

void answer(httplib::Response& res, int status, const std::string& body = {}, const char* type = "text/plain") {
  res.status = status;
  if (!body.empty()) res.set_content(body, type);
}

}  // namespace

struct KillReplayHttp::Impl {
  explicit Impl(KillReplayStore& s) : store(s) {}
  KillReplayStore& store;
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

KillReplayHttp::KillReplayHttp(KillReplayStore& store, const std::string& host, int port)
    : impl_(std::make_unique<Impl>(store)) {
  httplib::Server& server = impl_->server;
  // The library's default adds SO_REUSEPORT, which would let a second
  // server share a fixed port unnoticed; a taken port must fail.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<void*>(&yes), sizeof yes);
  });
  // One byte past the limit is enough to tell a clip too large.
  server.set_payload_max_length(kMaxKillReplayBytes);
  const std::string api = kApi;
  server.Post(api + "upload", [&store](const httplib::Request& req, httplib::Response& res) {
    answer(res, store.upload(req.get_param_value("id"), req.get_param_value("token"),
                             req.get_param_value("death"), req.body));
  });
  server.Get(api + "status", [&store](const httplib::Request& req, httplib::Response& res) {
    const auto body = store.status(req.get_param_value("id"), req.get_param_value("token"));
    if (!body) return answer(res, 404);
    answer(res, 200, *body, "application/json");
  });
  server.Get(api + "video", [&store](const httplib::Request& req, httplib::Response& res) {
    auto bytes = store.video(req.get_param_value("id"), req.get_param_value("token"));
    if (!bytes) return answer(res, 404);
    answer(res, 200, *bytes, "video/mp4");
  });
  server.Post(api + "fail", [&store](const httplib::Request& req, httplib::Response& res) {
    answer(res, store.fail(req.get_param_value("id"), req.get_param_value("token")) ? 200 : 404);
  });
  server.Post(api + "delete", [&store](const httplib::Request& req, httplib::Response& res) {
    answer(res, store.remove(req.get_param_value("id"), req.get_param_value("token")) ? 200 : 404);
  });
  if (port == 0) {
    impl_->port = server.bind_to_any_port(host);
  } else {
    impl_->port = server.bind_to_port(host, port) ? port : -1;
  }
  if (impl_->port <= 0) {
    throw std::runtime_error("the kill-replay port " + std::to_string(port) + " on " + host + " is taken");
  }
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // A stop before the loop runs would not reach it, and the join would wait
  // for ever: the server is running before the constructor returns.
  for (int i = 0; i < kStartWaits && !server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

KillReplayHttp::~KillReplayHttp() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int KillReplayHttp::port() const { return impl_->port; }

}  // namespace qm::dev_world
