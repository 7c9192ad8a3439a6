/*
 * Writes mount JSON to disk and runs it through the real loader, silencing the console line sink
 * around each load and restoring it after.
 */
#include "tests/support/mount_file.h"

#include <fstream>

#include "client/base/console_lines.h"
#include "client/windows/mounts/mount_data.h"

namespace qm::test {

ScopedMountFile::ScopedMountFile(const std::filesystem::path& folder, const std::string& json)
    : folder_(folder) {
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the load below.
  std::ofstream(folder / "mounts.json") << json;
  qm::console::set_line_sink([](std::string_view) {});
  loaded_ = load_mount_data((folder / "mounts.json").string());
  qm::console::set_line_sink({});
}

ScopedMountFile::~ScopedMountFile() {
  qm::console::set_line_sink([](std::string_view) {});
  // No code here writes none.json, so this load finds no definitions and leaves the table empty.
  load_mount_data((folder_ / "none.json").string());
  qm::console::set_line_sink({});
}

std::string one_mount_file(int id, const std::string& pak, int seat_y) {
  std::string frames;
  for (int f = 0; f < 8; ++f) frames += std::string(f == 0 ? "" : ",") + "[0," + std::to_string(seat_y) + "]";
  std::string directions;
  for (int d = 1; d <= 8; ++d) {
    directions += std::string(d == 1 ? "" : ",") + "\"" + std::to_string(d) + "\":[" + frames + "]";
  }
  // The closing run ends WALK, saddle, the mount, the list and the root.
  return R"({"anims": [1,2,3,4,5,6], "frames": 8, "mounts": [{"id": )" + std::to_string(id) +
         R"(, "pak": ")" + pak + R"(", "saddle": {"WAIT": {)" + directions + R"(}, "WALK": {)" +
         directions + "}}}]}";
}

}  // namespace qm::test
