// The Launcher's loopback update server and the test signing key.
//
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
#include "tests/support/launcher_update_server.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "common/crypto/sha256.h"

namespace qm::test {
namespace {

// 8 MiB, or 512 chunks of 16384 bytes. The cap applies to the server's running total, not to each
// reply.
constexpr uint64_t kEndlessCap = 8u << 20;

// `announced` matters only to kTruncated, `status` to kStatus and `before_chunk` to kTrickle. The
// setters fill this struct by position, so a change in the field order must be carried into each
// of them.
struct Reply {
  enum class Kind { kBody, kTruncated, kEndless, kStatus, kTrickle } kind = Kind::kBody;
  std::string body;
  uint64_t announced = 0;
  int status = 200;
  std::function<void()> before_chunk;
};

}  // namespace

// The seed follows from one byte, so equal seed bytes give the same key pair in every run. Seed
// byte 1 yields 1, 8, 15 and so on, wrapping at 256.
LauncherTestKey::LauncherTestKey(uint8_t seed_byte) {
  for (size_t i = 0; i < seed_.size(); ++i) seed_[i] = static_cast<uint8_t>(seed_byte + i * 7);
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed_.data(), seed_.size());
  if (key == nullptr) throw std::runtime_error("test key");
  // `len` goes in as the buffer's capacity and comes back as the number of bytes written.
  size_t len = public_key_.size();
  EVP_PKEY_get_raw_public_key(key, public_key_.data(), &len);
  EVP_PKEY_free(key);
}

// Rebuilds the key from the stored seed on each call, so no OpenSSL object outlives it. Ed25519
// takes no separate digest, hence the null digest argument and the one-shot EVP_DigestSign.
std::string LauncherTestKey::sign(const std::string& message) const {
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed_.data(), seed_.size());
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::string signature(64, '\0');
  size_t len = signature.size();
  // The chain stops at the first failure. Both objects are freed before the throw, and the free
  // functions accept null, so a failed allocation needs no path of its own.
  const bool ok =
      key && ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
      EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &len,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  if (!ok) throw std::runtime_error("test signature");
  return signature;
}

std::string sha256_hex_of(const std::string& bytes) {
  return qm::common::crypto::sha256_hex(bytes.data(), bytes.size());
}

// Paths go in unescaped, so they must not hold quotes or backslashes. The hash comes from the
// entry's own body, which makes the list agree with what publish() serves. Version 1.2.3 without
// entries gives {"version":{"major":1,"minor":2,"patch":3},"files":[]}.
std::string launcher_manifest_json(int major, int minor, int patch,
                                   const std::vector<LauncherManifestEntry>& entries) {
  std::string text = "{\"version\":{\"major\":" + std::to_string(major) +
                     ",\"minor\":" + std::to_string(minor) + ",\"patch\":" + std::to_string(patch) +
                     "},\"files\":[";
  bool first = true;
  for (const LauncherManifestEntry& e : entries) {
    if (!first) text += ",";
    first = false;
    text += "{\"path\":\"" + e.path + "\",\"sha256\":\"" + sha256_hex_of(e.body) + "\"";
    if (e.listed_size) text += ",\"size\":" + std::to_string(e.body.size());
    // extra_json lands just before the closing brace as given, so a non-empty value must bring its
    // own leading comma.
    text += e.extra_json + "}";
  }
  text += "]}";
  return text;
}

// The mutex guards `replies`, `requests` and `last_post_body`. `endless_sent` is atomic because
// the endless provider runs without the lock.
struct LauncherUpdateServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  LauncherTestKey key;
  mutable std::mutex mutex;
  std::map<std::string, Reply> replies;
  std::vector<std::string> requests;
  std::atomic<uint64_t> endless_sent{0};
  std::string last_post_body;
};

// Registers one catch-all handler each for GET and POST, which look replies up at request time, so
// tests can change them while the server runs. The port is bound before the thread starts and is
// therefore known once the constructor returns.
LauncherUpdateServer::LauncherUpdateServer() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  impl->server.Get(".*", [impl](const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    bool found = false;
    {
      // The reply is copied out so that slow bodies and hooks run without the lock; a setter
      // called meanwhile affects later requests only.
      std::lock_guard lock(impl->mutex);
      impl->requests.push_back(req.path);
      const auto it = impl->replies.find(req.path);
      if (it != impl->replies.end()) {
        reply = it->second;
        found = true;
      }
    }
    if (!found) {
      res.status = 404;
      return;
    }
    switch (reply.kind) {
      case Reply::Kind::kBody:
        res.status = 200;
        res.set_content(reply.body, "application/octet-stream");
        break;
      case Reply::Kind::kStatus:
        res.status = reply.status;
        if (!reply.body.empty()) res.set_content(reply.body, "text/plain");
        break;
      case Reply::Kind::kTruncated:
        res.status = 200;
        // With a body of 10 bytes and 100 announced, the first call sends the 10 and the second,
        // at offset 10, returns false. The body is captured by value since the provider outlives
        // the local reply.
        res.set_content_provider(
            static_cast<size_t>(reply.announced), "application/octet-stream",
            [body = reply.body](size_t offset, size_t, httplib::DataSink& sink) {
              if (offset < body.size()) {
                sink.write(body.data() + offset, body.size() - offset);
                return true;
              }
              return false;  // drops the connection short of the announced length
            });
        break;
      case Reply::Kind::kEndless:
        res.status = 200;
        // Chunked encoding announces no length, so the client cannot tell beforehand how much will
        // come.
        res.set_chunked_content_provider(
            "application/octet-stream", [impl](size_t, httplib::DataSink& sink) {
              static const std::string chunk(16384, 'x');
              // Far beyond any listed size, yet a client that ignores the size
              // fails its test instead of filling the disk.
              if (impl->endless_sent.load() >= kEndlessCap) return false;
              // A failed write means the client has gone; returning false ends the reply, and the
              // chunk is not counted.
              if (!sink.write(chunk.data(), chunk.size())) return false;
              impl->endless_sent += chunk.size();
              return true;
            });
        break;
      case Reply::Kind::kTrickle:
        res.status = 200;
        res.set_chunked_content_provider(
            "application/octet-stream",
            [body = reply.body, hook = reply.before_chunk](size_t offset, httplib::DataSink& sink) {
              if (offset >= body.size()) {
                sink.done();
                return true;
              }
              if (hook) hook();
              return sink.write(body.data() + offset, std::min<size_t>(16, body.size() - offset));
            });
        break;
    }
  });
  // Only replies made by set_status answer a POST; a path that holds a file or a manifest gives
  // 404 here. The lock can stay held throughout because nothing is streamed and no hook runs.
  impl->server.Post(".*", [impl](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(impl->mutex);
    impl->requests.push_back(req.path);
    // Kept even when the answer is 404, and overwritten by each later POST.
    impl->last_post_body = req.body;
    const auto it = impl->replies.find(req.path);
    if (it == impl->replies.end() || it->second.kind != Reply::Kind::kStatus) {
      res.status = 404;
      return;
    }
    res.status = it->second.status;
    if (!it->second.body.empty()) res.set_content(it->second.body, "text/plain");
  });
  impl->port = impl->server.bind_to_any_port("127.0.0.1");
  if (impl->port <= 0) throw std::runtime_error("loopback bind failed");
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  // stop() is a no-op until the loop runs, so the destructor must not race it.
  while (!impl->server.is_running()) std::this_thread::yield();
}

// stop() ends the listen call, and the join must come before impl_ is destroyed because the thread
// and the handlers use it.
LauncherUpdateServer::~LauncherUpdateServer() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int LauncherUpdateServer::port() const { return impl_->port; }
const LauncherTestKey& LauncherUpdateServer::key() const { return impl_->key; }

// The signature covers the exact bytes of `text`. Both entries change under one lock, so no
// request is looked up between them.
void LauncherUpdateServer::set_manifest(const std::string& text, const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies[path] = Reply{Reply::Kind::kBody, text, 0, 200, {}};
  impl_->replies[path + ".sig"] = Reply{Reply::Kind::kBody, impl_->key.sign(text), 0, 200, {}};
}

// Call this after set_manifest() or publish(), since both store a fresh valid signature under the
// same path.
void LauncherUpdateServer::set_signature(const std::string& raw, const std::string& manifest_path) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies[manifest_path + ".sig"] = Reply{Reply::Kind::kBody, raw, 0, 200, {}};
}

// Files go in before the manifest, so a client that sees the new manifest finds them in place.
// Each setter takes the lock itself, and the mutex is not recursive, so it must not be held here.
// Files from earlier calls stay available.
void LauncherUpdateServer::publish(int major, int minor, int patch,
                                   const std::vector<LauncherManifestEntry>& entries) {
  for (const LauncherManifestEntry& e : entries) set_file(e.path, e.body);
  set_manifest(launcher_manifest_json(major, minor, patch, entries));
}

void LauncherUpdateServer::set_file(const std::string& manifest_path, const std::string& body) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies["/launcher_files/" + manifest_path] = Reply{Reply::Kind::kBody, body, 0, 200, {}};
}

// `announced` must exceed the body's size for the connection to be cut short.
void LauncherUpdateServer::set_truncated_file(const std::string& manifest_path,
                                              const std::string& body, uint64_t announced) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies["/launcher_files/" + manifest_path] =
      Reply{Reply::Kind::kTruncated, body, announced, 200, {}};
}

void LauncherUpdateServer::set_endless_file(const std::string& manifest_path) {
  set_endless("/launcher_files/" + manifest_path);
}

// Takes the full request path, so a manifest or signature can be made endless too;
// set_endless_file() adds the file prefix.
void LauncherUpdateServer::set_endless(const std::string& request_path) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies[request_path] = Reply{Reply::Kind::kEndless, "", 0, 200, {}};
}

void LauncherUpdateServer::set_trickle(const std::string& request_path, const std::string& body,
                                       std::function<void()> before_chunk) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies[request_path] = Reply{Reply::Kind::kTrickle, body, 0, 200, std::move(before_chunk)};
}

// The one setter whose reply serves both GET and POST. An empty body sends the status alone.
void LauncherUpdateServer::set_status(const std::string& request_path, int status,
                                      const std::string& body) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies[request_path] = Reply{Reply::Kind::kStatus, body, 0, status, {}};
}

std::string LauncherUpdateServer::last_post_body() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->last_post_body;
}

// Returns a copy, in order of arrival and with GET and POST mixed, so the caller can read it while
// requests still come in.
std::vector<std::string> LauncherUpdateServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

// Forgets the paths only; the replies, the last POST body and the endless byte count stay.
void LauncherUpdateServer::clear_requests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

// The total over all endless replies since construction; it may still grow while a client is
// reading.
uint64_t LauncherUpdateServer::endless_bytes_sent() const { return impl_->endless_sent.load(); }

}  // namespace qm::test
