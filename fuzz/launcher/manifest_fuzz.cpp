// The update manifest from the server (after a signature check, but read with
// no trust): parsed, its program roles marked, and every kept entry checked to
// stay inside the game folder.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "launcher/update/program_roles.h"
#include "launcher/update/update_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qm::launcher;
  const std::string text(reinterpret_cast<const char*>(data), size);
  UpdateManifest manifest;
  if (!parse_update_manifest(text, manifest)) return 0;
  mark_program_entries(manifest);
  for (const ManifestFile& file : manifest.files) {
    if (file.path.empty() || file.sha256.empty() || !is_confined_manifest_path(file.path)) std::terminate();
  }
  return 0;
}
