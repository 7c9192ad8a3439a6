// A scripted HTTP server on 127.0.0.1 for download and repository tests.
#pragma once

#include <memory>
#include <string>

namespace gm_test {

class HttpServer {
 public:
  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Answers GET `path` with `status` and `body`; unknown paths give 404.
  void serve(const std::string& path, int status, std::string body);
  void redirect(const std::string& path, const std::string& target);
  // Answers GET `path` with 200, sends `head` of a much longer body and then
  // nothing more until the server goes away.
  void stall(const std::string& path, std::string head);
  // Answers GET `path` with `count` pieces of `piece`, one every `gapMs`.
  void trickle(const std::string& path, std::string piece, int count, int gapMs);
  // Requests for `path` wait unanswered from hold until release, so a test can
  // look at what a client shows while its request is outstanding.
  void hold(const std::string& path);
  void release(const std::string& path);
  std::string url(const std::string& path) const;
  int requests(const std::string& path) const;
  std::string lastUserAgent() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gm_test
