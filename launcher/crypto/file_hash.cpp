// SHA-256 of buffers and files, and the signature check of the manifest.
#include "launcher/crypto/file_hash.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "common/crypto/sha256.h"
#include "launcher/crypto/ed25519.h"
#include "launcher/files/launcher_keys.h"

namespace qm::launcher {

namespace crypto = qm::common::crypto;

std::string sha256_hex(const uint8_t* first, const uint8_t* last) {
  const crypto::Digest256 d = crypto::sha256(first, static_cast<size_t>(last - first));
  return crypto::to_hex(d.data(), d.size());
}

std::string sha256_file_hex(const std::string& path) {
  constexpr size_t kChunk = 1 << 20;
  // The deleter closes the file on every return path, including a failed read.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return {};
  // Heap storage keeps 1 MiB off the calling thread's stack.
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kChunk]);
  crypto::Sha256 hash;
  for (;;) {
    const size_t got = std::fread(buffer.get(), 1, kChunk, file.get());
    if (got > 0) hash.update(buffer.get(), got);
    // A short read means end of file or an error, and only ferror tells them apart. A file of
    // exactly 1 MiB takes a second read, which returns 0 and ends the loop.
    if (got < kChunk) {
      if (std::ferror(file.get())) return {};
      break;
    }
  }
  const crypto::Digest256 d = hash.finish();
  return crypto::to_hex(d.data(), d.size());
}

bool verify_manifest_signature(const uint8_t signature[64], const uint8_t* message, size_t length) {
  const LauncherKeys keys = launcher_keys();
  // Fetches the keys on every call, then accepts only what ed25519_verify accepts for these exact
  // bytes.
  return ed25519_verify(keys.manifest_public_key.data(), signature, message, length);
}

}  // namespace qm::launcher
