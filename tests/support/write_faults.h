// Faults in the client's file saves, for one scope: a disk that fills partway
// through a write, a rename that never succeeds, a folder the user may not
// write to. Only the client's tests include this (the support library does
// not link the client), so it stays header-only.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "client/base/atomic_write.h"

namespace qm::test {

enum class WriteFault { kDiskFull, kRenameRefused, kReadOnlyFolder };

inline const char* fault_name(WriteFault fault) {
  switch (fault) {
    case WriteFault::kDiskFull: return "disk full";
    case WriteFault::kRenameRefused: return "rename refused";
    case WriteFault::kReadOnlyFolder: return "read-only folder";
  }
  return "?";
}

// Every fault this process can meet. Root writes through any folder's
// permissions, so the read-only folder is left out when running as root.
inline std::vector<WriteFault> write_faults() {
  std::vector<WriteFault> faults = {WriteFault::kDiskFull, WriteFault::kRenameRefused};
  if (::geteuid() != 0) faults.push_back(WriteFault::kReadOnlyFolder);
  return faults;
}

// The error line the failed save of `path` logs under the fault.
inline std::string fault_log_line(WriteFault fault, const std::string& path) {
  switch (fault) {
    case WriteFault::kDiskFull: return qm::shared::atomic_write_failed_line(path, std::strerror(ENOSPC));
    case WriteFault::kRenameRefused: return qm::shared::atomic_replace_failed_line(path);
    case WriteFault::kReadOnlyFolder: return qm::shared::atomic_write_failed_line(path, std::strerror(EACCES));
  }
  return {};
}

// Puts the fault in place for the scope; `folder` is the one holding the file
// (only the read-only fault uses it).
class ScopedWriteFault {
 public:
  // The disk holds this many more bytes: enough to start any save, too few to
  // finish one.
  static constexpr std::size_t kRoomLeft = 2;

  ScopedWriteFault(WriteFault fault, std::filesystem::path folder)
      : saved_(qm::shared::atomic_write_ops()), fault_(fault), folder_(std::move(folder)) {
    qm::shared::AtomicWriteOps& ops = qm::shared::atomic_write_ops();
    room() = kRoomLeft;
    switch (fault) {
      case WriteFault::kDiskFull:
        ops.write = &write_until_full;
        break;
      case WriteFault::kRenameRefused:
        ops.rename = [](const std::string&, const std::string&) { return false; };
        ops.pause_ms = [](int) {};
        break;
      case WriteFault::kReadOnlyFolder:
        ::chmod(folder_.c_str(), 0555);
        break;
    }
  }
  ~ScopedWriteFault() {
    if (fault_ == WriteFault::kReadOnlyFolder) ::chmod(folder_.c_str(), 0755);
    qm::shared::atomic_write_ops() = saved_;
  }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

 private:
  static std::size_t& room() {
    static std::size_t left = 0;
    return left;
  }
  static long write_until_full(int fd, const char* data, std::size_t size) {
    if (room() == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t take = size < room() ? size : room();
    const long n = ::write(fd, data, take);
    if (n > 0) room() -= static_cast<std::size_t>(n);
    return n;
  }

  qm::shared::AtomicWriteOps saved_;
  WriteFault fault_;
  std::filesystem::path folder_;
};

}  // namespace qm::test
