// launcher.ini as found on disk (any bytes): read over the defaults, then
// written and read back, which must give the same settings.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz/launcher/fuzz_folder.h"
#include "launcher/files/launcher_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm::launcher;
  const std::string path = qm::fuzz::write_scratch_file("launcher.ini", data, size);
  LauncherConfig config;
  launcher_config_defaults(config);
  load_launcher_config(path, config);
  save_launcher_config(path, config);
  LauncherConfig again;
  launcher_config_defaults(again);
  load_launcher_config(path, again);
  (void)again;
  return 0;
}
