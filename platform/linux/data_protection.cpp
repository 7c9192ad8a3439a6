// The user's sealing key is 32 random bytes in a 0600 file under the XDG config
// folder; sealed data is a version byte, the nonce, the ciphertext and the tag.
#include "platform/data_protection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "common/crypto/chacha20_poly1305.h"
#include "common/crypto/sha256.h"
#include "platform/environment.h"
#include "platform/secure_random.h"

namespace platform {
namespace {

namespace aead = qm::common::crypto;

constexpr std::uint8_t kFormatVersion = 1;
constexpr char kKeyFolder[] = "quellmark-data-protection";
constexpr char kKeyFile[] = "user.key";
// Binds sealed data to this use so it cannot pass for another format's.
constexpr char kAssociatedData[] = "qm data protection v1";
constexpr std::size_t kHeaderSize = 1 + aead::kAeadNonceSize;

using Key = std::array<std::uint8_t, aead::kAeadKeySize>;

std::string key_folder() {
  std::string base;
  if (auto xdg = get_env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && (*xdg)[0] == '/') {
    base = *xdg;
  } else if (auto home = get_env("HOME"); home && !home->empty()) {
    base = *home + "/.config";
  } else {
    return {};
  }
  return base + "/" + kKeyFolder;
}

bool make_folders(const std::string& folder) {
  // Each missing component is made private to the user.
  for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A key file that another user owns, that others may read or write, or that
// has the wrong size is not used: its secrecy cannot be vouched for.
std::optional<Key> read_key(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<Key> key;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(aead::kAeadKeySize)) {
    Key bytes{};
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        break;
      }
      done += static_cast<std::size_t>(got);
    }
    if (done == bytes.size()) key = bytes;
    aead::secure_zero(bytes.data(), bytes.size());
  }
  ::close(fd);
  return key;
}

// A new key is written to a private temporary file and linked into place, so a
// second process never sees half a key and the first one made wins.
std::optional<Key> create_key(const std::string& folder, const std::string& path) {
  Key key{};
  if (!qm::platform::fill_secure_random(key.data(), key.size())) return std::nullopt;
  std::string temp = folder + "/" + kKeyFile + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return std::nullopt;
  ::fchmod(fd, 0600);
  bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  written = ::fsync(fd) == 0 && written;
  ::close(fd);
  std::optional<Key> result;
  if (written) {
    if (::link(temp.c_str(), path.c_str()) == 0) {
      result = key;
    } else if (errno == EEXIST) {
      result = read_key(path);
    }
  }
  ::unlink(temp.c_str());
  aead::secure_zero(key.data(), key.size());
  return result;
}

std::optional<Key> user_key(bool create) {
  const std::string folder = key_folder();
  if (folder.empty()) return std::nullopt;
  const std::string path = folder + "/" + kKeyFile;
  if (auto key = read_key(path)) return key;
  if (!create) return std::nullopt;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return std::nullopt;  // present but unusable
  if (!make_folders(folder)) return std::nullopt;
  return create_key(folder, path);
}

}  // namespace

std::string data_protection_key_path() {
  const std::string folder = key_folder();
  return folder.empty() ? std::string() : folder + "/" + kKeyFile;
}

std::vector<std::uint8_t> protect(std::span<const std::uint8_t> plain) {
  auto key = user_key(true);
  if (!key) return {};
  std::vector<std::uint8_t> sealed(kHeaderSize + plain.size() + aead::kAeadTagSize);
  sealed[0] = kFormatVersion;
  std::uint8_t* nonce = sealed.data() + 1;
  if (!qm::platform::fill_secure_random(nonce, aead::kAeadNonceSize)) {
    aead::secure_zero(key->data(), key->size());
    return {};
  }
  std::uint8_t* body = sealed.data() + kHeaderSize;
  aead::aead_seal(key->data(), nonce, kAssociatedData, sizeof(kAssociatedData) - 1, plain.data(),
                  plain.size(), body, body + plain.size());
  aead::secure_zero(key->data(), key->size());
  return sealed;
}

std::optional<std::vector<std::uint8_t>> unprotect(std::span<const std::uint8_t> sealed) {
  if (sealed.size() < kHeaderSize + aead::kAeadTagSize || sealed[0] != kFormatVersion) {
    return std::nullopt;
  }
  auto key = user_key(false);
  if (!key) return std::nullopt;
  const std::size_t size = sealed.size() - kHeaderSize - aead::kAeadTagSize;
  std::vector<std::uint8_t> plain(size);
  const std::uint8_t* body = sealed.data() + kHeaderSize;
  const bool ok = aead::aead_open(key->data(), sealed.data() + 1, kAssociatedData,
                                  sizeof(kAssociatedData) - 1, body, size, body + size,
                                  plain.data());
  aead::secure_zero(key->data(), key->size());
  if (!ok) return std::nullopt;
  return plain;
}

}  // namespace platform
