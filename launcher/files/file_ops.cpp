// File operations of the launcher with the test fault seam.
#include "launcher/files/file_ops.h"

#include <sys/stat.h>

#include <mutex>
#include <system_error>

namespace qm::launcher {
namespace fs = std::filesystem;
namespace {

// Held for every read and write of fault_hook, so a test may swap the hook while another thread is
// doing file work.
std::mutex hook_mutex;
FileFaultHook fault_hook;

// The hook runs while hook_mutex is held. The mutex is not recursive, so a hook must not call
// set_file_fault_hook, rename_path, remove_path or copy_file_over itself.
bool faulted(FileOp op, const fs::path& path) {
  std::lock_guard lock(hook_mutex);
  return fault_hook && fault_hook(op, path);
}

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kFiletimeUnixOffset = 11644473600LL;

}  // namespace

void set_file_fault_hook(FileFaultHook hook) {
  std::lock_guard lock(hook_mutex);
  fault_hook = std::move(hook);
}

bool path_exists(const fs::path& path) {
  // symlink_status looks at the link and not at what it points to, so a link with a missing target
  // still counts as present.
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool is_directory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool rename_path(const fs::path& from, const fs::path& to) {
  // Both ends are offered to the hook, so a test can make a move fail by naming either path.
  if (faulted(FileOp::kRename, from) || faulted(FileOp::kRename, to)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  // Another volume: copy, then remove the source.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  // The source is deleted only after a complete copy. If that deletion fails the result is false
  // although the target is already written.
  if (ec) return false;
  fs::remove_all(from, ec);
  return !ec;
}

bool remove_path(const fs::path& path) {
  if (faulted(FileOp::kRemove, path)) return false;
  std::error_code ec;
  // fs::remove reports a missing path as false without an error, so removing nothing also gives
  // false here.
  return fs::remove(path, ec) && !ec;
}

bool copy_file_over(const fs::path& from, const fs::path& to) {
  if (faulted(FileOp::kCopy, to)) return false;
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

void clear_read_only(const fs::path& path) {
  std::error_code ec;
  // A failure is not reported; it shows up in the copy, rename or removal that follows.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

bool make_executable(const fs::path& path) {
  std::error_code ec;
  fs::permissions(path,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace, ec);
  return !ec;
}

std::optional<int64_t> last_write_filetime(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // The seconds are widened and shifted to 1601 before scaling. A time of 1 s and 500 ns after
  // 1970 gives 11644473601 * 10000000 + 5 = 116444736010000005.
  return (static_cast<int64_t>(st.st_mtim.tv_sec) + kFiletimeUnixOffset) * 10000000LL +
         st.st_mtim.tv_nsec / 100;
}

std::optional<uint64_t> file_size_of(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

}  // namespace qm::launcher
