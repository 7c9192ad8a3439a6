// Any bytes as a picture in a custom logo folder: the scan must list it only
// as a reduced PNG small enough to upload, and leave no temporary file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_custom_logo.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
  static const fs::path path = fs::temp_directory_path() / ("qm_logo_fuzz_" + std::to_string(::getpid()));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code error;
  fs::remove_all(folder(), error);
  fs::create_directories(folder(), error);
  // The first byte picks the extension the file is listed under.
  static constexpr const char* kNames[] = {"logo.png", "logo.jpg", "logo.bmp"};
  const char* name = kNames[size > 0 ? data[0] % 3 : 0];
  {
    std::ofstream out(folder() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const fs::path temp = folder() / "_tmp_logo.png";
  const std::vector<CustomLogo> logos = scan_custom_logos(folder(), temp);
  if (logos.size() > 1) std::abort();
  for (const CustomLogo& logo : logos) {
    if (logo.png_bytes.empty() || logo.png_bytes.size() > kCustomLogoMaxBytes) std::abort();
  }
  if (fs::exists(temp)) std::abort();
  fs::remove_all(folder(), error);
  return 0;
}
