// The system cpp-httplib library is built with these three switches; the
// header must see them too or its classes would not match the library's.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include "tests/support/http_file_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qm::test {

// The mutex guards `replies` and `requests`, which tests and server threads share. `streamed` is
// atomic because chunks are counted without the lock.
struct HttpFileServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::map<std::string, Reply> replies;
  std::vector<Request> requests;
  std::atomic<std::size_t> streamed{0};
};

HttpFileServer::HttpFileServer() : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.server.Get(".*", [&impl](const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    {
      // The lock covers only the record and the copy of the reply. The hooks run after its
      // release, so they may call serve() or requests() without a deadlock.
      std::lock_guard lock(impl.mutex);
      // Recorded before the lookup, so requests answered with 404 are listed too. The target keeps
      // the query string, while the lookup below uses the path alone.
      impl.requests.push_back({request.target, request.get_header_value("User-Agent")});
      const auto it = impl.replies.find(request.path);
      if (it == impl.replies.end()) {
        response.status = 404;
        response.set_content("not here", "text/plain");
        return;
      }
      reply = it->second;
    }
    if (reply.on_request) reply.on_request();
    response.status = reply.status;
    if (reply.streamed == 0) {
      response.set_content(reply.body, "application/octet-stream");
      return;
    }
    // The reply is captured by value because the library calls the provider after this handler has
    // returned.
    auto send = [&impl, reply](std::size_t offset, httplib::DataSink& sink) {
      // With 10000 bytes announced, 5000 streamed and chunks of 4096, the calls send 4096 and 904
      // bytes; the third returns false, which cuts the connection. Without an announced length,
      // done() ends the body normally.
      if (offset >= reply.streamed) {
        if (reply.announced == 0) sink.done();
        return reply.announced != 0 && offset < reply.announced ? false : true;
      }
      const std::size_t size = std::min(reply.chunk, reply.streamed - offset);
      const std::string bytes(size, 'x');
      if (!sink.write(bytes.data(), bytes.size())) return false;
      // Counted only after a successful write, and summed over all replies, while after_chunk gets
      // the total of its own reply.
      impl.streamed += size;
      if (reply.after_chunk) reply.after_chunk(offset + size);
      return true;
    };
    if (reply.announced != 0) {
      response.set_content_provider(
          reply.announced, "application/octet-stream",
          [send](std::size_t offset, std::size_t, httplib::DataSink& sink) { return send(offset, sink); });
    } else {
      response.set_content_provider("application/octet-stream", send);
    }
  });
  impl.port = impl.server.bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) throw std::runtime_error("no loopback port for the HTTP test server");
  // listen_after_bind() blocks, so it needs its own thread. The wait below lets clients connect as
  // soon as the constructor returns.
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  while (!impl.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The thread uses Impl by reference, so it must be joined before impl_ is destroyed; stop() makes
// its listen call return.
HttpFileServer::~HttpFileServer() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

// Replaces an earlier reply for the path. A request already being answered keeps its own copy.
void HttpFileServer::serve(const std::string& path, Reply reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies[path] = std::move(reply);
}

int HttpFileServer::port() const { return impl_->port; }

std::string HttpFileServer::origin() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::vector<HttpFileServer::Request> HttpFileServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::size_t HttpFileServer::streamed_bytes() const { return impl_->streamed.load(); }

}  // namespace qm::test
