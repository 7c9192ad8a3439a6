// The launcher's side of the install layout: how an old flat-folder path maps
// into the "graphics", "media" and "system" folders, and which paths may be
// kept as enciphered data packs. Paths are relative to the working folder,
// which is the launcher's folder.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/install_layout_table.h"

namespace qm::launcher {

using LayoutRow = qm::common::InstallLayoutRow;

// Searched in order; the first row whose old path matches (ASCII case
// ignored) decides.
extern const std::array<LayoutRow, 33>& kInstallLayout;

// True when the new layout is in force; computed on first use and kept.
bool detect_game_layout();
// Forgets the kept answer (the migration does this when it is done).
void reset_game_layout_flag();

// The new-layout path for an old relative path, or "" when no rule applies.
std::string map_layout_path(std::string_view path);
// For files that are read or started: a data pack first, then the new place,
// then the old place, else the new name.
std::string resolve_layout_path(std::string_view path);
std::string resolve_layout_path(const char* path);  // null counts as empty
// For files and folders that are created or written.
std::string layout_write_path(std::string_view path);

std::string normalize_pack_name(std::string_view path);
bool is_pack_candidate(std::string_view path);
std::string pack_path_for(std::string_view path);

}  // namespace qm::launcher
