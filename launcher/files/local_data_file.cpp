// VRNF detection and local encryption of data files.
#include "launcher/files/local_data_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/crypto/chacha20.h"
#include "common/crypto/sha256.h"
#include "launcher/crypto/file_hash.h"
#include "launcher/files/file_ops.h"
#include "launcher/files/launcher_keys.h"

namespace qm::launcher {
namespace {

// Four characters without a terminating zero, so compare with memcmp and an explicit length, not
// as a C string.
constexpr char kMagic[4] = {'V', 'R', 'N', 'F'};
constexpr size_t kHeaderSize = 32;

// `out` is assigned only after the whole file has been read, so a failure leaves the caller's
// buffer as it was.
bool read_whole_file(const std::string& path, std::vector<uint8_t>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::vector<uint8_t> data;
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, f);
    data.insert(data.end(), chunk, chunk + got);
    // A short read means either end of file or an error, and only ferror tells them apart.
    if (got < sizeof chunk) {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) return false;
  out = std::move(data);
  return true;
}

}  // namespace

bool is_encrypted_data_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[4];
  if (!in.read(head, 4)) return false;
  return std::memcmp(head, kMagic, 4) == 0;
}

// The header holds the magic in bytes 0 to 3, the version in byte 4 and the nonce in bytes 8 to
// 19; the others stay zero. A 100-byte file gives 132 bytes. The same content and key always give
// the same bytes, which is what lets encrypt_local_data_file compare the result with a known
// digest.
std::vector<uint8_t> make_vrnf(const std::vector<uint8_t>& plain, const uint8_t key[32]) {
  const qm::common::crypto::Digest256 digest = qm::common::crypto::sha256(plain.data(), plain.size());
  std::vector<uint8_t> out(kHeaderSize + plain.size(), 0);
  std::memcpy(out.data(), kMagic, 4);
  out[4] = 1;  // format version, little-endian
  std::memcpy(out.data() + 8, digest.data(), 12);
  if (!plain.empty()) std::memcpy(out.data() + kHeaderSize, plain.data(), plain.size());
  // Enciphers in place and reads the nonce from the header, so both copies above must be done
  // first.
  qm::common::crypto::chacha20_xor(key, out.data() + 8, 0, 0, out.data() + kHeaderSize, plain.size());
  return out;
}

bool encrypt_local_data_file(const std::string& source, const std::string& expected_sha256,
                             const std::string& destination) {
  std::vector<uint8_t> plain;
  if (!read_whole_file(source, plain) || plain.empty()) return false;
  // A source that already carries the magic is refused, as it would be enciphered a second time.
  if (plain.size() >= kHeaderSize && std::memcmp(plain.data(), kMagic, 4) == 0) return false;

  const LauncherKeys keys = launcher_keys();
  const std::vector<uint8_t> result = make_vrnf(plain, keys.data_file_key.data());
  // Compared before anything is written, so a mismatch leaves the disk untouched.
  if (sha256_hex(result.data(), result.data() + result.size()) != expected_sha256) return false;

  const std::string temp = source + ".enc.tmp";
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(result.data(), 1, result.size(), f) == result.size();
    // fclose flushes buffered data and can itself fail, so its result counts as part of the write.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
      std::remove(temp.c_str());
      return false;
    }
  }
  // The source is about to be replaced by the rename, when both paths are equal, or deleted
  // afterwards.
  clear_read_only(source);
  if (!rename_path(temp, destination)) {
    std::remove(temp.c_str());
    return false;
  }
  // With equal paths the rename has already replaced the source, and removing it would delete the
  // result. A plain source that cannot be removed does not change the return value.
  if (destination != source) remove_path(source);
  return true;
}

}  // namespace qm::launcher
