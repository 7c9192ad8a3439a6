#include "client/assets/install_layout.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace qm::shared::data {
namespace {

std::optional<bool>& cached_layout() {
  static std::optional<bool> cached;
  return cached;
}

bool folder_exists(const char* name) {
  std::error_code ec;
  return std::filesystem::is_directory(name, ec);
}

}  // namespace

bool is_packaged_layout() {
  auto& cached = cached_layout();
  if (!cached) {
    cached = folder_exists("graphics") && folder_exists("media") && folder_exists("system");
  }
  return *cached;
}

void reset_packaged_layout_cache() { cached_layout().reset(); }

}  // namespace qm::shared::data
