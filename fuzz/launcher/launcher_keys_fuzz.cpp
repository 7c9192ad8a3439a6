// launcher_keys.ini as found on disk (any bytes): read over the built-in keys.
#include <cstddef>
#include <cstdint>

#include "fuzz/launcher/fuzz_folder.h"
#include "launcher/files/launcher_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm::launcher;
  const std::string path = qm::fuzz::write_scratch_file("launcher_keys.ini", data, size);
  LauncherKeys keys = launcher_keys_defaults();
  load_launcher_keys(path, keys);
  return 0;
}
