// The launcher's few file-system operations that can fail for reasons a test
// cannot provoke on its own (a file held open by the running client), behind
// one seam, plus file times in the form the verify cache stores.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace qm::launcher {

enum class FileOp { kRename, kRemove, kCopy };

// A test hook: returning true makes that operation on that path fail as if the
// file were held open. Empty in the program.
using FileFaultHook = std::function<bool(FileOp, const std::filesystem::path&)>;
void set_file_fault_hook(FileFaultHook hook);

// Any type of entry; a failed query counts as missing.
bool path_exists(const std::filesystem::path& path);
bool is_directory(const std::filesystem::path& path);

// Replaces an existing target (moving across volumes when needed).
bool rename_path(const std::filesystem::path& from, const std::filesystem::path& to);
// One file or an empty folder.
bool remove_path(const std::filesystem::path& path);
bool copy_file_over(const std::filesystem::path& from, const std::filesystem::path& to);
void clear_read_only(const std::filesystem::path& path);
// Mode 0755: a download is created 0644 and a program installed so cannot start.
bool make_executable(const std::filesystem::path& path);

// Last-write time as 100 ns intervals since 1601-01-01 UTC.
std::optional<int64_t> last_write_filetime(const std::filesystem::path& path);
// Size following links.
std::optional<uint64_t> file_size_of(const std::filesystem::path& path);

}  // namespace qm::launcher
