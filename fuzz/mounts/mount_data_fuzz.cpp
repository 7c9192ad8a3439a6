// Arbitrary bytes as sprites/mounts/mounts.json through the mount data
// loader, then every lookup the loading stage and the drawing make.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "client/base/console_lines.h"
#include "client/windows/mounts/mount_data.h"

namespace {

bool enter_scratch_folder() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "qm_fuzz_mount_data";
  fs::create_directories(folder / "sprites/mounts");
  fs::current_path(folder);
  qm::console::set_line_sink([](std::string_view) {});
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = enter_scratch_folder();
  (void)ready;
  {
    std::ofstream out(kMountDataFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  load_mount_data(kMountDataFile);
  for (const MountPak& set : mount_pak_list()) {
    if (set.pak.empty() || set.sprite_base < kMountSpriteBase) __builtin_trap();
  }
  for (int id = -1; id <= 25; ++id) {
    if (const MountDef* def = find_mount_def(id)) {
      if (def->animation_count < 1 || def->animation_count > kMountAnimStates) __builtin_trap();
      if (def->frame_count < 1 || def->frame_count > 16) __builtin_trap();
    }
  }
  return 0;
}
