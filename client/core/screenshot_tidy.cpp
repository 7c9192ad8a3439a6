#include "client/core/screenshot_tidy.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"

namespace fs = std::filesystem;

namespace {

bool is_old_screenshot(const fs::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_regular_file(error) || error) return false;
  const fs::path& path = entry.path();
  return path.extension() == ".png" && path.filename().string().rfind("qmshot", 0) == 0;
}

}  // namespace

void take_screenshot_tidy() {
  const fs::path source = qm::shared::data::resolve_data_path("save");
  std::vector<fs::path> found;
  std::error_code error;
  fs::directory_iterator it(source, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    if (is_old_screenshot(*it)) found.push_back(it->path());
  }
  const fs::path folder = qm::shared::data::map_path_if_packaged("save/Screenshots");
  for (const fs::path& file : found) {
    const fs::path target = folder / file.filename();
    // A target whose status cannot be read counts as free, as nothing is there to lose.
    std::error_code status_error;
    const fs::file_type type = fs::symlink_status(target, status_error).type();
    if (!status_error && type != fs::file_type::not_found) continue;
    std::error_code move_error;
    fs::rename(file, target, move_error);
  }
}

void screenshot_tidy_thread(void* /*argument*/) { take_screenshot_tidy(); }

bool start_screenshot_tidy_worker() {
  try {
    std::thread(screenshot_tidy_thread, nullptr).detach();
    return true;
  } catch (const std::system_error& e) {
    qm::logger::write(0, qm::logger::warn, std::string("screenshot tidy not started: ") + e.what());
    return false;
  }
}
