// Archive names read from data files become paths under a sprite folder; a
// name must not lead out of it.
#pragma once

#include <string_view>

namespace qm::loading {

// False for an empty name, an absolute one (leading '/' or '\', or a drive
// letter) and one with a ".." component ('/' and '\' both separate).
bool is_safe_archive_name(std::string_view name);

}  // namespace qm::loading
