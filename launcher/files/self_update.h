// Swapping in a waiting ".update" copy of an executable, installing staged
// downloads, and cleaning up ".old" copies and the staging folder.
#pragma once

#include <optional>
#include <string>

namespace qm::launcher {

// Full path of the running launcher executable.
std::string exe_path();

// Swaps P + ".update" into place, keeping the previous file as P + ".old"
// (or ".old.N"). Only a copy whose digest matches the one recorded for it by
// `record_pending_update` is swapped in: anything else dropped beside the
// executable would otherwise be started unchecked. The swapped-in file gets
// mode 0755. True when the swap happened.
bool apply_self_update(const std::string& path);
// As above, giving the path the previous file was kept under (empty when
// there was none), or nothing when no swap happened.
std::optional<std::string> swap_in_update(const std::string& path);
// Puts the kept previous file back in place of a swapped-in copy that turned
// out unusable; the new copy is deleted. False when there was nothing to restore.
bool undo_self_update(const std::string& path, const std::string& kept_old);

// Notes the manifest digest of the waiting copy P + ".update" in
// P + ".update.sha256"; called once the copy has been checked against the
// signed manifest.
void record_pending_update(const std::string& path, const std::string& sha256);

void remove_old_copies(const std::string& path);
void remove_with_retry(const std::string& path);

// Copies a staged download onto its destination, or onto destination +
// ".update" (mode 0755: it is a program) when as_update is true; 5 attempts
// 150 ms apart.
bool install_file(const std::string& source, const std::string& destination, bool as_update);

// Deletes "updates" inside `base` with everything in it.
void remove_staging_dir(const std::string& base);

}  // namespace qm::launcher
