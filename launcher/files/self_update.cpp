// The ".update" / ".old" swap, staged installs and their clean-up.
#include "launcher/files/self_update.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "launcher/crypto/file_hash.h"
#include "launcher/files/file_ops.h"
#include "launcher/update/system_seams.h"
#include "platform/executable_path.h"

namespace qm::launcher {
namespace fs = std::filesystem;
namespace {

// Bounds both the search for a free name in swap_in_update and the clean-up in remove_old_copies,
// so the two cover the same names.
constexpr int kMaxNumberedOld = 64;

std::string numbered_old(const std::string& path, int n) { return path + ".old." + std::to_string(n); }

std::string digest_record_path(const std::string& path) { return path + ".update.sha256"; }

// A missing record gives an empty string, which the length test in swap_in_update rejects.
std::string read_recorded_digest(const std::string& path) {
  std::ifstream in(digest_record_path(path), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::string exe_path() { return platform::executable_path().string(); }

void record_pending_update(const std::string& path, const std::string& sha256) {
  std::ofstream out(digest_record_path(path), std::ios::binary | std::ios::trunc);
  out << sha256;
}

// For "app", the file "app" goes to "app.old" and "app.update" becomes "app". An empty string in
// the result means a swap with no previous file, so callers must test has_value and not emptiness.
std::optional<std::string> swap_in_update(const std::string& path) {
  const std::string update = path + ".update";
  if (!path_exists(update)) return std::nullopt;
  const std::string expected = read_recorded_digest(path);
  if (expected.size() != 64 || sha256_file_hex(update) != expected) return std::nullopt;
  // Copies staged by older launchers were left without execute bits.
  if (!make_executable(update)) return std::nullopt;

  std::string old = path + ".old";
  if (path_exists(old)) {
    // An old copy that cannot be deleted is left alone and the first free number is used: with
    // "app.old" and "app.old.1" both present, the previous file goes to "app.old.2".
    remove_path(old);
    if (path_exists(old)) {
      for (int n = 1; n <= kMaxNumberedOld; ++n) {
        if (!path_exists(numbered_old(path, n))) {
          old = numbered_old(path, n);
          break;
        }
      }
    }
  }
  const bool had_previous = path_exists(path);
  // The previous file must move away first so that it survives the second rename. If this step
  // fails, nothing has been replaced.
  if (had_previous && !rename_path(path, old)) return std::nullopt;
  if (rename_path(update, path)) {
    // The record goes only after success; on the failure path the waiting copy and its digest both
    // stay for a later try.
    remove_path(digest_record_path(path));
    return had_previous ? old : std::string();
  }
  // Puts the previous file back, so that a failed swap does not leave the path without an
  // executable.
  if (had_previous) rename_path(old, path);
  return std::nullopt;
}

bool apply_self_update(const std::string& path) { return swap_in_update(path).has_value(); }

bool undo_self_update(const std::string& path, const std::string& kept_old) {
  // An empty kept_old is what swap_in_update gives when there was no previous file; the new copy
  // then stays in place.
  if (kept_old.empty() || !path_exists(kept_old)) return false;
  remove_path(path);
  return rename_path(kept_old, path);
}

void remove_old_copies(const std::string& path) {
  remove_with_retry(path + ".old");
  // Numbers can have gaps, so the loop does not stop at the first missing one.
  for (int n = 1; n <= kMaxNumberedOld; ++n) {
    const std::string numbered = numbered_old(path, n);
    if (path_exists(numbered)) remove_with_retry(numbered);
  }
}

void remove_with_retry(const std::string& path) {
  if (!path_exists(path)) return;
  // A file may be held only briefly, so removal is tried up to 10 times with 100 ms pauses,
  // blocking the caller for about a second at worst.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (remove_path(path)) return;
    if (!path_exists(path)) return;
    sleep_ms(100);
  }
}

// This stages the copy but writes no digest: swap_in_update refuses an ".update" file until
// record_pending_update has noted the digest for the same path.
bool install_file(const std::string& source, const std::string& destination, bool as_update) {
  const std::string target = as_update ? destination + ".update" : destination;
  const fs::path parent = fs::path(destination).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
  }
  for (int attempt = 0; attempt < 5; ++attempt) {
    // A read-only target would refuse the overwrite, so this is repeated before each attempt.
    if (path_exists(target)) clear_read_only(target);
    // For an update, a copy that cannot be made executable counts as a failed attempt and is
    // copied again.
    if (copy_file_over(source, target) && (!as_update || make_executable(target))) return true;
    sleep_ms(150);
  }
  return false;
}

void remove_staging_dir(const std::string& base) {
  std::error_code ec;
  fs::remove_all(fs::path(base) / "updates", ec);
}

}  // namespace qm::launcher
