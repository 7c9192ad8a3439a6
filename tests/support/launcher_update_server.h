// A loopback update server for the Launcher's tests: it serves a manifest, the
// manifest's detached Ed25519 signature made with a test key, and files under
// "/launcher_files/", and can misbehave on purpose (wrong status, a body cut
// short, a body that never ends, a body that trickles in).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

// A fixed Ed25519 key pair for signing test manifests (OpenSSL signs).
class LauncherTestKey {
 public:
  explicit LauncherTestKey(uint8_t seed_byte = 0x42);
  const std::array<uint8_t, 32>& public_key() const { return public_key_; }
  std::string sign(const std::string& message) const;  // 64 raw bytes

 private:
  std::array<uint8_t, 32> seed_{};
  std::array<uint8_t, 32> public_key_{};
};

struct LauncherManifestEntry {
  LauncherManifestEntry(std::string path_, std::string body_, std::string extra_json_ = "",
                        bool listed_size_ = true)
      : path(std::move(path_)),
        body(std::move(body_)),
        extra_json(std::move(extra_json_)),
        listed_size(listed_size_) {}

  std::string path;
  std::string body;        // the file's bytes; its digest goes into the manifest
  std::string extra_json;  // e.g. ",\"platform\":\"linux\"", appended inside the entry
  bool listed_size;
};

// A manifest text listing the entries, with their SHA-256 and size.
std::string launcher_manifest_json(int major, int minor, int patch,
                                   const std::vector<LauncherManifestEntry>& entries);

std::string sha256_hex_of(const std::string& bytes);

class LauncherUpdateServer {
 public:
  LauncherUpdateServer();
  ~LauncherUpdateServer();
  LauncherUpdateServer(const LauncherUpdateServer&) = delete;
  LauncherUpdateServer& operator=(const LauncherUpdateServer&) = delete;

  int port() const;
  const LauncherTestKey& key() const;

  // Serves the text at the manifest path and its signature at path + ".sig".
  void set_manifest(const std::string& text, const std::string& path = "/update.manifest.json");
  // Replaces the signature body that is served (any length).
  void set_signature(const std::string& raw, const std::string& manifest_path = "/update.manifest.json");
  // Serves every entry's body under "/launcher_files/" + path and the manifest
  // listing them, signed.
  void publish(int major, int minor, int patch, const std::vector<LauncherManifestEntry>& entries);

  void set_file(const std::string& manifest_path, const std::string& body);
  // Announces `announced` bytes, sends `body`, then drops the connection.
  void set_truncated_file(const std::string& manifest_path, const std::string& body,
                          uint64_t announced);
  // Sends chunks without end and without a length, until the client hangs up.
  void set_endless_file(const std::string& manifest_path);
  // The same at any request path (the manifest, its signature).
  void set_endless(const std::string& request_path);
  // Sends `body` 16 bytes at a time, calling `before_chunk` before each (a
  // test moves its clock there, so a slow sender costs no real time).
  void set_trickle(const std::string& request_path, const std::string& body,
                   std::function<void()> before_chunk);
  // Answers any GET or POST of this request path with the status and body.
  void set_status(const std::string& request_path, int status, const std::string& body = "");
  std::string last_post_body() const;

  // Request paths in arrival order.
  std::vector<std::string> requests() const;
  void clear_requests();
  // Bytes sent by endless bodies so far.
  uint64_t endless_bytes_sent() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm::test
