// Names that arrive from data files or servers (map keys, archive names in
// manifests) are joined to a folder; they must name something inside it.
#pragma once

#include <string_view>

namespace qm::shared::data {

// True for a single file name: not empty, not "." or "..", and without '/',
// '\' or NUL, so the joined path cannot leave its folder.
bool is_safe_asset_name(std::string_view name);

}  // namespace qm::shared::data
