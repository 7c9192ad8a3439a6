#include "tools/dev_world/art_title_font.h"

#include <system_error>

namespace qm::dev_world {

bool write_title_font(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(kTitleFontSource, error)) return false;
  const std::filesystem::path target = folder / kTitleFontFile;
  std::filesystem::create_directories(target.parent_path(), error);
  return std::filesystem::copy_file(kTitleFontSource, target, std::filesystem::copy_options::overwrite_existing,
                                    error) &&
         !error;
}

}  // namespace qm::dev_world
