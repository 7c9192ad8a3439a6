// A loopback HTTP server on 127.0.0.1 for download clients: whole bodies,
// bodies streamed in chunks with or without a length, connections cut short,
// and a record of what each request carried.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm::test {

class HttpFileServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;  // sent whole when `streamed` is 0
    // Streamed replies send `streamed` bytes in chunks of `chunk`; with
    // `announced` above 0 that is the Content-Length (and sending stops early
    // when it is smaller), without it the body has no length.
    std::size_t streamed = 0;
    std::size_t announced = 0;
    std::size_t chunk = 4096;
    // Runs when the request arrives, before anything is sent.
    std::function<void()> on_request;
    // Runs after each chunk was handed to the connection.
    std::function<void(std::size_t sent)> after_chunk;
  };
  struct Request {
    std::string target;  // as the request line gave it
    std::string user_agent;
  };

  HttpFileServer();
  ~HttpFileServer();
  HttpFileServer(const HttpFileServer&) = delete;
  HttpFileServer& operator=(const HttpFileServer&) = delete;

  // Replies for a path; unknown paths get 404.
  void serve(const std::string& path, Reply reply);
  void serve(const std::string& path, std::string body) { serve(path, answer(200, std::move(body))); }
  static Reply answer(int status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
  }

  int port() const;
  // "http://127.0.0.1:<port>"
  std::string origin() const;
  std::vector<Request> requests() const;
  // Streamed bytes the server managed to hand over so far.
  std::size_t streamed_bytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::test
