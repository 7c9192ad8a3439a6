/*
 * Copies one system font to both font paths the client uses, reporting errors by result.
 */
#include "tools/dev_world/art_title_font.h"

#include <system_error>

namespace qm::dev_world {

bool write_title_font(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(kTitleFontSource, error)) return false;
  bool written = true;
  for (const char* file : {kTitleFontFile, kPanelTextFontFile}) {
    const std::filesystem::path target = folder / file;
    std::filesystem::create_directories(target.parent_path(), error);
    // The copy comes before `written` in the condition, so the second font is still tried after a
    // failure, yet the result stays false.
    written = std::filesystem::copy_file(kTitleFontSource, target, std::filesystem::copy_options::overwrite_existing,
                                         error) &&
              !error && written;
  }
  return written;
}

}  // namespace qm::dev_world
