// The check every outside name passes before it becomes part of a path.
#include "client/assets/asset_name.h"

namespace qm::shared::data {

bool is_safe_asset_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace qm::shared::data
