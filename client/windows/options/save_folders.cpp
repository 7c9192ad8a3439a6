/*
 * Creates both save folders with any missing parents; a failure is logged and the next folder is
 * still tried.
 */
#include "client/windows/options/save_folders.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"

void ensure_save_folders() {
  for (const char* folder : {"save/Screenshots", "save/Videos"}) {
    const std::string path = qm::shared::data::map_path_if_packaged(folder);
    // With an error code the call does not throw on a file system error, and a folder already
    // there is no error.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) qm::logger::write(0, qm::logger::warn, "[save] no se pudo crear '" + path + "': " + ec.message());
  }
}
