// The client's atomic file replacement, shared by every save so the rules for
// keeping the old file live in one place.
#include "client/base/atomic_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

#include "client/base/logger.h"

namespace fs = std::filesystem;

namespace qm::shared {

namespace {

// A rename can fail for a moment while another program (a backup, a virus
// scanner) holds the target open; a few short retries ride that out.
constexpr int kRenameAttempts = 10;
constexpr int kRenamePauseMs = 15;

long default_write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

bool default_rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

void default_pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool default_sync_file(int fd) { return ::fsync(fd) == 0; }

bool default_sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Two threads saving the same file at the same tick still get two names.
std::uint64_t fnv1a_of_thread_id() {
  const auto id = static_cast<std::uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (int i = 0; i < 4; ++i) {
    hash ^= (id >> (8 * i)) & 0xFFu;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// Writes all of `contents` to a new file and syncs it; 0, or the errno of the
// first failure (EIO when the failing call left none).
int write_synced(const std::string& path, std::string_view contents, unsigned mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return errno != 0 ? errno : EIO;
  AtomicWriteOps& ops = atomic_write_ops();
  int error = 0;
  std::size_t written = 0;
  while (written < contents.size()) {
    errno = 0;
    const long n = ops.write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = errno != 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  errno = 0;
  if (error == 0 && !ops.sync_file(fd)) error = errno != 0 ? errno : EIO;
  errno = 0;
  if (::close(fd) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

void log_at(int level, const std::string& line) {
  if (qm::logger::is_enabled(level)) qm::logger::write(0, level, line);
}

}  // namespace

std::string atomic_write_failed_line(const std::string& path, const std::string& reason) {
  return "[save] no se pudo escribir '" + path + "' (" + reason + "); el archivo anterior sigue";
}

std::string atomic_replace_failed_line(const std::string& path) {
  return "[save] no se pudo reemplazar '" + path + "'; el archivo anterior sigue";
}

std::string atomic_folder_sync_failed_line(const std::string& path) {
  return "[save] no se pudo sincronizar la carpeta de '" + path + "'";
}

AtomicWriteOps& atomic_write_ops() {
  static AtomicWriteOps ops{default_write, default_rename, default_pause, default_sync_file,
                            default_sync_folder};
  return ops;
}

bool write_file_atomic(const std::string& path, std::string_view contents, unsigned mode) {
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::string temp =
      path + ".tmp" + std::to_string((ticks ^ fnv1a_of_thread_id()) % 1000000007ULL);
  std::error_code ec;
  if (const int error = write_synced(temp, contents, mode); error != 0) {
    fs::remove(temp, ec);
    log_at(qm::logger::error, atomic_write_failed_line(path, std::strerror(error)));
    return false;
  }
  AtomicWriteOps& ops = atomic_write_ops();
  for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
    if (attempt > 0) ops.pause_ms(kRenamePauseMs);
    if (!ops.rename(temp, path)) continue;
    const fs::path folder = fs::path(path).parent_path();
    if (!ops.sync_folder(folder.empty() ? std::string(".") : folder.string())) {
      log_at(qm::logger::warn, atomic_folder_sync_failed_line(path));
    }
    return true;
  }
  // Writing the target in place could leave it half written: keep the old one.
  fs::remove(temp, ec);
  log_at(qm::logger::error, atomic_replace_failed_line(path));
  return false;
}

}  // namespace qm::shared
