// The one way the client replaces a file it saves: a temporary file beside it,
// synced, then renamed over it, so a failed save never leaves the old file
// emptied or half written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm::shared {

// Replaces a file's contents through a temporary file and a rename; the
// target is never written in place, so it holds the old or the new text. The
// temporary file reaches the disk before the rename and the folder after it,
// so a power cut cannot leave an empty target. The folder must exist. A
// failure is logged and returns false with the old file untouched. `mode`
// is the new file's permission bits before the umask (0600 for files that
// hold private talk).
bool write_file_atomic(const std::string& path, std::string_view contents, unsigned mode = 0666);

// The lines a failed write logs (errors) and a failed folder sync logs (a
// warning: the file itself was replaced).
std::string atomic_write_failed_line(const std::string& path, const std::string& reason);
std::string atomic_replace_failed_line(const std::string& path);
std::string atomic_folder_sync_failed_line(const std::string& path);

// The seam the atomic write writes, renames, waits and syncs through (tests
// make it fail or record the order).
struct AtomicWriteOps {
  // Writes to an open file like write(2): bytes written, or -1 with errno set.
  long (*write)(int fd, const char* data, std::size_t size) = nullptr;
  bool (*rename)(const std::string& from, const std::string& to) = nullptr;
  void (*pause_ms)(int ms) = nullptr;
  // Flushes an open file's data to the disk.
  bool (*sync_file)(int fd) = nullptr;
  // Makes a rename inside the folder durable.
  bool (*sync_folder)(const std::string& folder) = nullptr;
};
AtomicWriteOps& atomic_write_ops();

}  // namespace qm::shared
