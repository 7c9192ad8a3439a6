// Which of the two install layouts the game folder uses (the flat old one, or
// the one with "graphics", "media" and "system" folders), and how a logical
// asset path becomes the path that is really opened.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/install_layout_table.h"

namespace qm::shared::data {

using LayoutRemapEntry = qm::common::InstallLayoutRow;

// Searched in order, first match wins.
extern const std::array<LayoutRemapEntry, 33>& layout_remap_table;

// True when the working folder holds "graphics", "media" and "system".
// Computed on the first call and kept.
bool is_packaged_layout();

// Forgets the kept answer so the next call looks again (tests).
void reset_packaged_layout_cache();

// The path in the packaged layout, or "" when no mapping applies. Looks
// neither at the disk nor at the layout in force.
std::string map_data_path(std::string_view path);

// The mapped path when the packaged layout is in force and a mapping applies,
// else the path unchanged. For files that are written and folders that are
// created or listed: no existence test.
std::string map_path_if_packaged(std::string_view relative_path);

// Lower-cased (C locale), `\` turned into `/`, leading "./" removed.
std::string normalize_path_key(std::string_view path);

// Whether a data pack may stand in for this logical path.
bool is_packable_path(std::string_view path);

// The data-pack variant of a path: a packable extension is replaced by
// ".vrndata", any other name gets ".vrndata" appended.
std::string data_pack_name(std::string_view path);

// The path to open for reading: follows the layout in force and prefers a data
// pack, then the mapped file, then a file left in its old place.
std::string resolve_data_path(std::string_view relative_path);
std::string resolve_data_path(const std::string& relative_path);
std::string resolve_data_path(const char* relative_path);  // null counts as empty
std::filesystem::path resolve_data_path(const std::filesystem::path& relative_path);

// True when a file-system entry of any type is at `path` (links followed);
// errors count as absent.
bool path_exists(const std::filesystem::path& path);

}  // namespace qm::shared::data
